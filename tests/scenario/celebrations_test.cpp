// Celebrations take turns on the real "Game" scene: a combo badge waits for the new-best emblem
// instead of showing under it (its points count at once), and a combo bonus still floating gives
// way to the next one instead of lying under it. The bar's chests wait too (their keys count at
// once), and "NO MORE MOVES" cuts whatever still celebrates short.

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/register_scenes.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/chest_progress_open_animation.h"
#include "engine/event.h"
#include "session/celebration_queue.h"
#include "session/combo_controller.h"
#include "session/new_best_animation.h"
#include "tests/support/harness.h"

namespace tenfold::testing {
namespace {

class Celebrations : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.Boot("Game"));
        h.StepSeconds(1);
        listen.Add(GameEvents::GetScore, [this](int points) { scores.push_back(points); });
    }
    ComboController& Combo() { return *h.Get("Combo").GetComponent<ComboController>(); }
    bool BadgeShown() { return h.Get("ComboUI").ActiveSelf(); }
    NewBestAnimation& NewBest() {
        return *h.Get("NewBestAnimation").GetComponent<NewBestAnimation>();
    }
    ChestProgressOpenAnimation& Chests() {
        return *h.Get("Canvas/Progress").GetComponent<ChestProgressOpenAnimation>();
    }
    static std::int64_t Keys() { return GameManager::CurrentGameData().keys; }
    int FloatingBonuses() {
        int n = 0;
        engine::Node& combo = h.Get("Combo");
        for (std::size_t i = 0; i < combo.ChildCount(); ++i)
            n += combo.Child(i).Name() == "ComboScoreText" && !combo.Child(i).IsDestroying();
        return n;
    }
    support::Harness h{content::RegisterScenes};
    engine::Subscriptions listen;
    std::vector<int> scores;
};

TEST_F(Celebrations, AComboBadgeWaitsForTheNewBestEmblem) {
    GameEvents::OnNewBest();
    h.StepSeconds(0.3);
    ASSERT_NE(h.Get("NewBestAnimation").GetComponent<NewBestAnimation>()->Emblem(), nullptr);
    Combo().OnCompleteLine();
    Combo().OnCompleteLine();                 // combo 2: +20
    EXPECT_EQ(scores, std::vector<int>{20});  // paid at once
    h.StepSeconds(0.5);
    EXPECT_FALSE(BadgeShown());  // the emblem has the stage
    EXPECT_EQ(FloatingBonuses(), 0);
    h.StepSeconds(NewBestAnimation::kShowSeconds - 0.3 - 0.5 - CelebrationQueue::kOverlap + 0.3);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(FloatingBonuses(), 1);
}

TEST_F(Celebrations, ABonusStillFloatingGivesWayToTheNext) {
    Combo().OnCompleteLine();
    Combo().OnCompleteLine();  // +20
    h.StepSeconds(0.4);
    Combo().OnCompleteLine();  // +30 while +20 still floats
    h.Step(2);
    EXPECT_EQ(FloatingBonuses(), 1);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(scores, (std::vector<int>{20, 30}));
}

TEST_F(Celebrations, AChestWaitsForTheNewBestEmblemButItsKeysCountAtOnce) {
    GameEvents::OnNewBest();
    h.StepSeconds(0.3);
    ASSERT_NE(NewBest().Emblem(), nullptr);
    const std::int64_t before = Keys();
    GameEvents::GetScore(400);  // past the first chest of level one
    EXPECT_GT(Keys(), before) << "credited when won";
    h.StepSeconds(0.5);
    EXPECT_EQ(Chests().CurrentChest(), nullptr) << "the emblem has the stage";
    h.StepSeconds(NewBestAnimation::kShowSeconds - 0.3 - 0.5 - CelebrationQueue::kOverlap + 0.1);
    EXPECT_NE(Chests().CurrentChest(), nullptr);
}

TEST_F(Celebrations, AComboBadgeWaitsForAChestToLand) {
    GameEvents::GetScore(400);
    ASSERT_NE(Chests().CurrentChest(), nullptr);
    Combo().OnCompleteLine();
    Combo().OnCompleteLine();  // +20
    EXPECT_EQ(scores.back(), 20);
    h.StepSeconds(1.5);
    EXPECT_FALSE(BadgeShown());
    h.StepSeconds(ChestProgressOpenAnimation::kShowSpacing - 1.5 + 0.2);
    EXPECT_TRUE(BadgeShown());
}

TEST_F(Celebrations, NoMoreMovesCutsTheCelebrationsShortOnItsOwnTime) {
    GameEvents::OnNewBest();
    h.StepSeconds(0.5);
    Combo().OnCompleteLine();
    Combo().OnCompleteLine();  // waits behind the emblem
    engine::Node* emblem = NewBest().Emblem();
    ASSERT_NE(emblem, nullptr);
    ASSERT_TRUE(emblem->ActiveSelf());
    GameEvents::GameOver();
    h.Step(1);
    EXPECT_TRUE(h.Get("GameOverView/NoMoves").ActiveSelf()) << "the banner does not wait";
    EXPECT_EQ(NewBest().Emblem(), nullptr) << "the emblem has gone";
    h.StepSeconds(3);
    EXPECT_FALSE(BadgeShown()) << "the waiting badge was dropped";
    EXPECT_EQ(scores, std::vector<int>{20}) << "its points still count";
}

}  // namespace
}  // namespace tenfold::testing
