// The end of a game on the real "Game" scene: from the "NO MORE MOVES" banner until the revive
// offer or the result dialog is up, no button or piece under it takes a press, so no other
// dialog opens under them; the back key still saves and quits, and a paid revive gives the board
// back to the player.

#include <string>
#include <vector>

#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

// What a player can press while a game is on (the first piece is the one that ended it).
const std::vector<std::string> kControls = {"Canvas/SettingsButton",
                                            "Keys/GetKeysButton",
                                            "Canvas/CasePanel/CaseButton",
                                            "Canvas/Rotation/MoreRotateButton",
                                            "RotateButton",
                                            "Shapes/Shape2",
                                            "Shapes/FrameStorageShape"};

class GameOverBlocking : public GameOverScenario {
protected:
    /// A crowded game with keys for a case, ended `seconds` into the scene.
    void EndGame(double seconds) {
        GameData record = Crowded();
        record.keys = 30;
        EndAfter(record, seconds);
    }
    /// What a press at the control's centre reaches first.
    std::string Hit(const std::string& control) {
        const engine::Node* hit = h.Engine().HitTest(h.CentreOf(h.Get(control)));
        return hit ? hit->Path() : "nothing";
    }
    bool InGameOverView(const std::string& control) {
        const engine::Node* hit = h.Engine().HitTest(h.CentreOf(h.Get(control)));
        return hit && hit->IsChildOf(h.Get("GameOverView"));
    }
};

TEST_F(GameOverBlocking, FromTheBannerOnEveryPressLandsInTheGameOverView) {
    struct Case {
        const char* name;
        double secondsInScene;
        const char* then;  // what the sequence shows after the banner
    };
    const Case cases[] = {{"result", 5, "GameOverView/GameOverDialog/GameOverPopup"},
                          {"offer", 31, "GameOverView/ReviveOffer"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameOvers = 0;
        EndGame(c.secondsInScene);
        ASSERT_EQ(gameOvers, 1);
        // Through the banner's fade and wait, and the moment between it and the dialog.
        double now = 0;
        for (double at : {0.05, 1.0, 2.45, 2.55}) {
            SCOPED_TRACE(at);
            h.StepSeconds(at - now);
            now = at;
            for (const std::string& control : kControls)
                EXPECT_TRUE(InGameOverView(control))
                    << control << " takes the press: " << Hit(control);
        }
        h.StepSeconds(1.5);
        EXPECT_TRUE(Shown(c.then));
        for (const std::string& control : kControls)
            EXPECT_TRUE(InGameOverView(control)) << control << ": " << Hit(control);
    }
}

TEST_F(GameOverBlocking, TapsDuringTheBannerOpenNoDialogUnderTheRevive) {
    EndGame(31);
    h.StepSeconds(0.3);
    TapNode("Canvas/SettingsButton");
    h.StepSeconds(0.6);
    TapNode("Keys/GetKeysButton");
    h.StepSeconds(0.6);
    TapNode("Canvas/CasePanel/CaseButton");
    h.StepSeconds(2);
    ASSERT_TRUE(OfferShown());
    EXPECT_FALSE(Shown("Canvas/Settings/SettingsDialog"));
    EXPECT_FALSE(Shown("RotationBoard/GetRotationPopup"));
    EXPECT_EQ(h.Get("Canvas/OpenCase").ChildCount(), 0u);  // no case opening
    EXPECT_EQ(GameManager::CurrentGameData().keys, 30);
    EXPECT_EQ(Count("Button"), 0);  // no button heard the taps
}

TEST_F(GameOverBlocking, TheBackKeyStillSavesAndQuitsDuringTheBanner) {
    EndGame(5);
    h.StepSeconds(1);
    h.Engine().PressBack();
    h.Step();
    EXPECT_TRUE(h.Engine().QuitRequested());
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->session, 0);
}

TEST_F(GameOverBlocking, APaidReviveGivesTheBoardBack) {
    EndGame(31);
    h.StepSeconds(2.6);
    ASSERT_TRUE(OfferShown());
    h.StepSeconds(0.8);
    h.Random().QueueInts({0, 0, 2});  // colour 0; rows; rows 2 to 4
    TapNode("GameOverView/ReviveOffer/Panel/WatchButton");
    h.StepSeconds(2.2);  // loaded, watched, and the board cleared a second later
    ASSERT_TRUE(h.Log().Contains("Watch Ads success => Eat block"));
    ASSERT_EQ(gameOvers, 1);  // the pieces fit again
    for (const std::string& control : kControls)
        EXPECT_FALSE(InGameOverView(control)) << control << ": " << Hit(control);
    TapNode("Canvas/SettingsButton");
    h.StepSeconds(1.5);
    EXPECT_TRUE(Shown("Canvas/Settings/SettingsDialog"));
}

}  // namespace
}  // namespace tenfold::testing
