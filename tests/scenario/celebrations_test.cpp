// Celebrations take turns on the real "Game" scene: a combo badge waits for the new-best emblem
// instead of showing under it (its points count at once), and a combo bonus still floating gives
// way to the next one instead of lying under it.

#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/register_scenes.h"
#include "core/game_events.h"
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

}  // namespace
}  // namespace tenfold::testing
