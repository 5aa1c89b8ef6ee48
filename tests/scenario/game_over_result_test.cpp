// The end of a game without a revive (offline): the banner, the result dialog with its count-ups
// and sounds, the reset record, the new-best replay and rating prompt, and the two buttons.

#include <algorithm>

#include "engine/engine.h"
#include "engine/text.h"
#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

// The game lasts 100 s, well past the 31 s that brings a revive offer online, so only the lost
// connection can explain its absence. The expected 41 is the record's 40 plus one point for the
// single cell dropped last; 90 stays the best.
TEST_F(GameOverScenario, OfflineTheBannerLeadsStraightToTheResultAndTheRecordIsReset) {
    GoOffline();
    EndAfter(Crowded(40, 90), 100);
    ASSERT_EQ(gameOvers, 1);
    EXPECT_EQ(popups, std::vector<bool>{true});
    EXPECT_TRUE(Shown("GameOverView/NoMoves"));
    EXPECT_EQ(Count("GameOver"), 1);
    // The deal's own test reports the same end again: the sequence still runs once.
    h.StepSeconds(0.5);
    GameEvents::GameOver();
    // 2.55 s after the end the banner is gone and the dialog is not up yet. The record is already
    // reset here, so the popup must have taken its own copy of both scores first, or the dialog
    // would count up to 0.
    h.StepSeconds(2.05);
    EXPECT_FALSE(Shown("GameOverView/NoMoves"));
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(h.Log().Contains("Network: False"));
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 0);
    EXPECT_EQ(GameManager::CurrentGameData().level, 1);
    EXPECT_EQ(Popup().CurrentScore(), 41);
    EXPECT_EQ(Popup().HighScore(), 90);
    h.StepSeconds(0.2);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Count("Handsclap"), 1);
    h.StepSeconds(3.5);
    EXPECT_EQ(Count("GameOver"), 1);
    EXPECT_EQ(Count("Handsclap"), 1);
    EXPECT_EQ(Popup().scoreText->text, "41");
    EXPECT_EQ(Popup().highScoreText->text, "90");
    // "Score" ticks from 0.5 s every 0.287 s until the best has counted up (about 3 s).
    const int ticks = Count("Score");
    // About 2.5 s of ticking at 0.287 s gives nine sounds; the range allows one either way for
    // frame timing.
    EXPECT_GE(ticks, 8);
    EXPECT_LE(ticks, 10);
    // One more second would hold at least three further ticks if the loop had not stopped.
    h.StepSeconds(1);
    EXPECT_EQ(Count("Score"), ticks);
    EXPECT_EQ(ratingPrompts, 0);
}

// The result panel grows from a speck, never a mirrored one, and overshoots a little.
TEST_F(GameOverScenario, TheResultPanelPopsInUnmirrored) {
    GoOffline();
    EndAfter(Crowded(40, 90), 100);
    engine::Node& panel = h.Get("GameOverView/GameOverDialog/GameOverPopup");
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        h.Step();
        // Frames before the panel appears are skipped, so both extremes come only from what the
        // player sees. A mirrored start would have a negative x scale and pull the smallest below
        // 0.01.
        if (!panel.ActiveInHierarchy()) continue;
        smallest = std::min(smallest, panel.transform.localScale.x);
        largest = std::max(largest, panel.transform.localScale.x);
    }
    ASSERT_TRUE(ResultShown());
    EXPECT_NEAR(smallest, 0.01f, 1e-6f);
    EXPECT_GT(largest, 1.0f);
}

TEST_F(GameOverScenario, ZeroScoresKeepTheTemplateTextsAndNoScoreSoundPlays) {
    GoOffline();
    EndAfter(Crowded(0, 0), 100);
    // The last drop scores a point itself, so both scores are zeroed after it and before the popup
    // copies them.
    GameManager::CurrentGameData().currentScore = 0;
    GameManager::CurrentGameData().highScore = 0;
    h.StepSeconds(6);
    EXPECT_EQ(Popup().scoreText->text, "0");
    EXPECT_EQ(Popup().highScoreText->text, "0");
    EXPECT_EQ(Count("Score"), 0);
}

TEST_F(GameOverScenario, AGameClosedWhileItEndsEndsAgainAfterTheRestart) {
    const struct {
        const char* closedDuring;
        bool online;
        double closeAfter;
    } cases[] = {{"the no-moves banner", false, 1.0}, {"the revive offer", true, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closedDuring);
        // The counters live in the fixture and outlast a restart, so each round clears them; the
        // later 2 is one end before the restart and one after.
        gameOvers = 0;
        sounds.clear();
        // EndAfter is spelled out here because SimulateAds sets hooks on the loaded scene's
        // components and so has to run between Start and the drop.
        Start(Crowded(40, 90));
        if (c.online) SimulateAds(true);
        h.Clock().Advance(100000);
        DropAt(0, 1);
        ASSERT_EQ(gameOvers, 1);
        h.StepSeconds(c.closeAfter);
        ASSERT_EQ(OfferShown(), c.online);
        // The app is closed here; the save still holds the dead game.
        ASSERT_TRUE(h.Boot("Game"));
        h.StepSeconds(0.8);
        ASSERT_TRUE(Cell(0).SquareOccupied) << "the saved board came back";
        h.StepSeconds(0.5);
        EXPECT_EQ(gameOvers, 2) << "the restored board is tested";
        EXPECT_TRUE(Shown("GameOverView/NoMoves"));
        EXPECT_EQ(Count("GameOver"), 2);
        // No wall time is added after the restart, so this short session goes straight to the
        // result without an offer, in the online case too.
        h.StepSeconds(3);
        EXPECT_TRUE(ResultShown());
        // Still 41: the point for the last drop was saved with the board, and restoring it scores
        // nothing.
        EXPECT_EQ(Popup().CurrentScore(), 41);
        EXPECT_EQ(GameManager::CurrentGameData().currentScore, 0) << "a new game follows";
    }
}

struct NewBestCase {
    const char* name;
    bool newBest;
    bool rated;
    int ratingPrompts;
};

class GameOverNewBest : public GameOverScenario,
                        public ::testing::WithParamInterface<NewBestCase> {};

TEST_P(GameOverNewBest, ABeatenBestCelebratesAgainThenTheDialogThenTheRatingPrompt) {
    const NewBestCase& c = GetParam();
    GameData record = Crowded(40, 90);
    record.isRated = c.rated;
    GoOffline();
    EndAfter(record, 100);
    // Crowded marks the best as already celebrated, so the event is raised by hand. The count is
    // taken after it, leaving only the sequence's own replay to be measured.
    if (c.newBest) GameEvents::OnNewBest();
    const int before = newBests;
    h.StepSeconds(2.7);
    EXPECT_EQ(newBests - before, c.newBest ? 1 : 0);
    // The replay holds the dialog back: without a new best it is up by 2.7 s, with one it comes by
    // 4.9 s.
    EXPECT_EQ(ResultShown(), !c.newBest);
    h.StepSeconds(2.2);
    EXPECT_TRUE(ResultShown());
    h.StepSeconds(1.5);
    EXPECT_EQ(ratingPrompts, c.ratingPrompts);
}

INSTANTIATE_TEST_SUITE_P(GameOver, GameOverNewBest,
                         ::testing::Values(NewBestCase{"NewBestUnrated", true, false, 1},
                                           NewBestCase{"NewBestRated", true, true, 0},
                                           NewBestCase{"NoNewBest", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The button string is both the node's name under the popup and the test's name suffix, so it may
// hold only letters, digits and underscores.
struct LeaveCase {
    const char* button;
    const char* scene;
};

class GameOverLeave : public GameOverScenario, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(GameOverLeave, EachButtonShowsTheInterstitialAndChangesSceneHalfASecondLater) {
    GoOffline();
    EndAfter(Crowded(), 100);
    int interstitials = 0;
    // The hook belongs to the loaded scene's popup, so it is set after EndAfter has entered the
    // scene.
    Popup().showInterstitial = [&interstitials] { ++interstitials; };
    h.StepSeconds(4);
    ASSERT_TRUE(ResultShown());
    const std::string button =
        std::string("GameOverView/GameOverDialog/GameOverPopup/") + GetParam().button;
    TapNode(button);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(popups.back(), false);
    h.StepSeconds(0.4);
    EXPECT_TRUE(Cell(0).SquareOccupied);  // still the old scene
    h.StepSeconds(0.2);
    EXPECT_EQ(h.Engine().ActiveSceneName(), GetParam().scene);
    // Replay loads a scene of the same name, so the name alone proves no change; cell 0 going from
    // occupied to free does.
    if (h.Engine().ActiveSceneName() == "Game") {
        h.StepSeconds(0.5);
        EXPECT_FALSE(Cell(0).SquareOccupied);  // a new game on an empty board
    }
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 0);
}

INSTANTIATE_TEST_SUITE_P(GameOver, GameOverLeave,
                         ::testing::Values(LeaveCase{"ReplayButton", "Game"},
                                           LeaveCase{"HomeButton", "Home"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace tenfold::testing
