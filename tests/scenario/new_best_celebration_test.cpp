// The new-best celebration on the real "Game" scene: the emblem with its firework and sound,
// and the board's overlay, from play and from start-up.

#include <string>
#include <string_view>

#include "engine/node.h"
#include "session/new_best_animation.h"
#include "session/new_best_skin_manager.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

class NewBestScenario : public BoardScenario {
protected:
    /// A game in progress: the best is `best`, the score `score`, not yet celebrated.
    static GameData Game(std::int64_t best, std::int64_t score) {
        GameData record = Record({}, {"Shape5", "Shape5", "Shape1"});
        record.highScore = best;
        record.currentScore = score;
        record.isShowNewBest = false;
        return record;
    }
    NewBestAnimation& Celebration() {
        return *h.Get("NewBestAnimation").GetComponent<NewBestAnimation>();
    }
    engine::Node& Overlay() { return h.Get("Grid/NewBestSkin/Overlay"); }
    engine::Image& OverlayImage() { return *Overlay().GetComponent<engine::Image>(); }
    int Emblems() { return static_cast<int>(h.Get("NewBestAnimation").ChildCount()); }
};

TEST_F(NewBestScenario, TheEmblemPopsInWithItsFireworkAndSoundAndGoesAfterTwoSeconds) {
    Start(Game(0, 0));
    GameEvents::OnNewBest();
    engine::Node* emblem = Celebration().Emblem();
    ASSERT_NE(emblem, nullptr);
    engine::Node* firework = emblem->FindDeep("FireworkStar");
    ASSERT_NE(firework, nullptr);
    EXPECT_NEAR(emblem->transform.localScale.x, 0.01f, 1e-4f);
    h.Step();
    EXPECT_TRUE(emblem->ActiveSelf());
    EXPECT_EQ(Count("Reward2"), 1);
    EXPECT_FALSE(firework->ActiveSelf());
    h.StepSeconds(0.55);
    EXPECT_TRUE(firework->ActiveSelf());
    h.StepSeconds(1.3);
    EXPECT_EQ(Emblems(), 1);
    h.StepSeconds(0.3);
    EXPECT_EQ(Emblems(), 0);
    EXPECT_EQ(Celebration().Emblem(), nullptr);
    EXPECT_EQ(Count("Reward2"), 1);
}

TEST_F(NewBestScenario, BeatingTheBestTwiceInAGameCelebratesOnceThenChangesTheBoardsLook) {
    Start(Game(12, 10));
    EXPECT_FALSE(Overlay().ActiveSelf());
    DropAt(0, 0);  // 9 points: 19 beats 12
    h.Step();
    EXPECT_EQ(Emblems(), 1);
    EXPECT_EQ(Count("Reward2"), 1);
    h.StepSeconds(0.3);
    DropAt(1, 50);  // beats it again
    h.Step();
    EXPECT_EQ(Count("Reward2"), 1);
    EXPECT_FALSE(Overlay().ActiveSelf());
    h.StepSeconds(2.0);  // 2.5 s after the first beat
    EXPECT_EQ(Count("BGNewBest"), 1);
    ASSERT_TRUE(Overlay().ActiveSelf());
    EXPECT_LT(OverlayImage().color.a, 1);
    EXPECT_TRUE(Board().newBestInSession);
    h.StepSeconds(0.6);
    EXPECT_NEAR(OverlayImage().color.a, 1, 1e-3f);
    EXPECT_NEAR(Overlay().transform.localScale.x, 1, 1e-3f);  // the punch ends where it began
    EXPECT_EQ(Emblems(), 0);
    h.StepSeconds(3);
    EXPECT_TRUE(Overlay().ActiveSelf());  // nothing hides it
}

// A trip home in the middle of a game does not make it celebrate again; a new game does.
TEST_F(NewBestScenario, OneCelebrationPerGameAcrossATripHome) {
    int newBests = 0;
    listen.Add(GameEvents::OnNewBest, [&] { ++newBests; });
    const auto tap = [this](std::string_view path, double wait) {
        h.Tap(h.CentreOf(h.Get(path)));
        h.StepSeconds(wait);
    };
    constexpr const char* kPopup = "Canvas/Settings/SettingsDialog/SettingsPopup";
    Start(Game(12, 10));
    DropAt(0, 0);  // 19 beats 12
    h.StepSeconds(3);
    EXPECT_EQ(newBests, 1);
    EXPECT_EQ(Count("Reward2"), 1);

    tap("Canvas/SettingsButton", 0.8);
    tap(std::string(kPopup) + "/HomeButton", 1.0);
    ASSERT_EQ(h.Engine().ActiveSceneName(), "Home");
    tap("Canvas/PlayButton", 1.5);
    ASSERT_EQ(h.Engine().ActiveSceneName(), "Game");
    h.StepSeconds(0.8);
    const std::int64_t best = GameManager::CurrentGameData().highScore;
    DropAt(1, 50);  // the same game beats its best again
    h.StepSeconds(3);
    EXPECT_GT(GameManager::CurrentGameData().highScore, best);
    EXPECT_EQ(newBests, 1) << "the game celebrated before the trip";
    EXPECT_EQ(Count("Reward2"), 1);
    EXPECT_EQ(Emblems(), 0);

    // Restart: the new game's first best is celebrated once more.
    tap("Canvas/SettingsButton", 0.8);
    tap(std::string(kPopup) + "/RestartButton", 1.5);
    EXPECT_FALSE(GameManager::CurrentGameData().isShowNewBest);
}

struct StartUpCase {
    const char* name;
    std::int64_t best;
    std::int64_t score;
    bool overlay;
};

class NewBestStartUp : public NewBestScenario, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(NewBestStartUp, AResumedGameHoldingTheBestComesBackInTheNewBestLookWithoutTheEmblem) {
    const StartUpCase& c = GetParam();
    Start(Game(c.best, c.score));
    EXPECT_EQ(Overlay().ActiveSelf(), c.overlay);
    EXPECT_EQ(Board().newBestInSession, c.overlay);
    EXPECT_EQ(Emblems(), 0);
    EXPECT_EQ(Count("Reward2"), 0);
}

INSTANTIATE_TEST_SUITE_P(NewBest, NewBestStartUp,
                         ::testing::Values(StartUpCase{"HoldingTheBest", 40, 40, true},
                                           StartUpCase{"BelowTheBest", 40, 39, false},
                                           StartUpCase{"FreshStart", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::testing
