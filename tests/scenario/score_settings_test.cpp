// The settings dialog and its buttons, the music and sound switches against the sound player.

#include <algorithm>

#include "tests/scenario/score_support.h"

namespace tenfold::testing {
namespace {

constexpr const char* kDialog = "Canvas/Settings/SettingsDialog";
// The panel inside the dialog. Its scale is what the pop-in animates, while the dialog node around
// it is switched on and off.
constexpr const char* kPopup = "Canvas/Settings/SettingsDialog/SettingsPopup";

class ScoreSettings : public ScoreScenario {
protected:
    // Score 54 and best 1000 differ from a fresh record, so a restart shows as a score of 0 beside
    // an unchanged best.
    void Enter(bool musicOn = true, bool soundOn = true) {
        GameData record = PlayedRecord(54, 1000, false);
        record.isMusicOn = musicOn;
        record.isSoundOn = soundOn;
        EnterWith(record);
    }
    void OpenDialog() {
        TapNode("Canvas/SettingsButton");
        // Waits out the pop-in, so the panel is at full scale before a test taps its buttons.
        h.StepSeconds(0.6);
    }
    void TapInDialog(const std::string& button) { TapNode(std::string(kPopup) + "/" + button); }
    // Needs both halves: a button showing Clicked and Normal together, or neither, does not count
    // as on.
    bool ShowsOn(const std::string& button) {
        const std::string path = std::string(kPopup) + "/" + button;
        return h.Get(path + "/Clicked").ActiveSelf() && !h.Get(path + "/Normal").ActiveSelf();
    }
    // Counts what reached the audio backend, whereas Requested() counts what the bus carried. A
    // sound that is switched off raises Requested() alone.
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& r : const_cast<ScoreSettings*>(this)->h.Audio().Requests())
            n += r.kind == engine::AudioRequest::Kind::Play && r.clip == clip ? 1 : 0;
        return n;
    }
};

TEST_F(ScoreSettings, TheDialogOpensClosesAndBlocksTheBoard) {
    Enter();
    EXPECT_FALSE(h.Get(kDialog).ActiveSelf());
    OpenDialog();
    EXPECT_EQ(popups, std::vector<bool>{true});
    EXPECT_TRUE(h.Get(kDialog).ActiveSelf());
    EXPECT_TRUE(h.Get(kPopup).ActiveSelf());
    EXPECT_NEAR(h.Get(kPopup).transform.localScale.x, 1, 1e-4);
    EXPECT_EQ(Requested("Button"), 1);

    // The leaderboard opens nothing yet; the dialog stays.
    TapInDialog("LeaderboardButton");
    h.StepSeconds(0.6);
    EXPECT_TRUE(h.Get(kDialog).ActiveSelf());
    EXPECT_EQ(popups, std::vector<bool>{true});

    TapInDialog("ContinueButton");
    // The closing is reported at the tap, before the 0.5 s animation has hidden the dialog.
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    h.StepSeconds(0.3);
    EXPECT_TRUE(h.Get(kDialog).ActiveSelf()) << "closing takes 0.5 s";
    h.StepSeconds(0.3);
    EXPECT_FALSE(h.Get(kDialog).ActiveSelf());
    // One click each for the settings, leaderboard and continue buttons; the leaderboard clicks
    // although it opens nothing.
    EXPECT_EQ(Requested("Button"), 3);

    // Closed while it still pops in: the closing wins and the board is free again.
    popups.clear();
    // Tapped directly because OpenDialog() would wait until the pop-in is over.
    TapNode("Canvas/SettingsButton");
    h.StepSeconds(0.4);
    TapInDialog("ContinueButton");
    // Leaves time for both animations, so a pop-in still running would show up as an active dialog
    // or a larger panel.
    h.StepSeconds(1);
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    EXPECT_FALSE(h.Get(kDialog).ActiveSelf());
    EXPECT_NEAR(h.Get(kPopup).transform.localScale.x, 0.01, 1e-4);
}

// The panel grows from a speck, never inside out, overshoots a little, and a round button in
// its corner closes it as on the other dialogs.
TEST_F(ScoreSettings, ThePanelPopsInUnmirroredAndItsCloseButtonClosesIt) {
    Enter();
    TapNode("Canvas/SettingsButton");
    // Start values outside the range of the panel, so the first visible frame replaces both.
    float smallest = 10, largest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        const float scale = h.Get(kPopup).transform.localScale.x;
        // The scale is read before each step, and frames in which the panel is hidden are left
        // out.
        if (h.Get(kPopup).ActiveInHierarchy()) {
            smallest = std::min(smallest, scale);
            largest = std::max(largest, scale);
        }
        h.Step();
    }
    // A mirrored panel would have a negative scale and pull the minimum below 0.01.
    EXPECT_NEAR(smallest, 0.01f, 1e-6f);
    EXPECT_GT(largest, 1.0f);
    popups.clear();
    TapInDialog("CloseButton");
    EXPECT_EQ(popups, std::vector<bool>{false});
    h.StepSeconds(0.6);
    EXPECT_FALSE(h.Get(kDialog).ActiveSelf());
}

TEST_F(ScoreSettings, RestartStartsANewGameAndHomeLeavesIt) {
    Enter();
    OpenDialog();
    popups.clear();
    TapInDialog("RestartButton");
    // Restart reports the popup hidden twice, Home further down just once; comparing the whole
    // list fixes both counts.
    EXPECT_EQ(popups, (std::vector<bool>{false, false}));
    h.StepSeconds(0.2);
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 54) << "the restart waits 0.25 s";
    // 0.4 s after the tap the 0.25 s wait is over and the scene has been loaded again.
    h.StepSeconds(0.2);
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 0);
    EXPECT_EQ(ScoreText(), "0");
    EXPECT_EQ(BestText(), "1000");
    EXPECT_FALSE(h.Get(kDialog).ActiveSelf());

    OpenDialog();
    popups.clear();
    TapInDialog("HomeButton");
    EXPECT_EQ(popups, std::vector<bool>{false});
    h.StepSeconds(0.2);
    // Home waits too: still in "Game" after 0.2 s, gone after 0.4 s.
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_TRUE(h.Get(kDialog).ActiveSelf()) << "the dialog stays until the scene changes";
    h.StepSeconds(0.2);
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Home");
}

TEST_F(ScoreSettings, MusicSwitchedOnStartsTheCurrentTune) {
    Enter(/*musicOn=*/false);
    // The request is on the bus although music is off; the backend check below shows that nothing
    // sounds.
    EXPECT_EQ(Requested("Background"), 1) << "the start-up asks for the tune";
    EXPECT_FALSE(Sounding("Background"));
    OpenDialog();
    EXPECT_FALSE(ShowsOn("MusicButton"));

    TapInDialog("MusicButton");
    EXPECT_TRUE(GameManager::CurrentGameData().isMusicOn);
    EXPECT_TRUE(ShowsOn("MusicButton"));
    EXPECT_TRUE(Sounding("Background"));
    // The tune has to be the last request the backend received, so nothing else may be asked of it
    // after the switch.
    const auto& last = h.Audio().Requests().back();
    EXPECT_EQ(last.clip, "Background");
    EXPECT_TRUE(last.loop);
    EXPECT_EQ(last.volume, 1);
}

TEST_F(ScoreSettings, TheNewBestTuneReplacesTheNormalOneAndRestartsAfterASwitch) {
    Enter();
    ASSERT_TRUE(Sounding("Background"));
    // Sent straight over the bus, without a new best, to make this the current tune that the
    // switch must bring back.
    GameEvents::PlaySound("BGNewBest", 1, true);
    EXPECT_FALSE(Sounding("Background"));
    EXPECT_TRUE(Sounding("BGNewBest"));

    OpenDialog();
    TapInDialog("MusicButton");
    EXPECT_FALSE(Sounding("BGNewBest"));
    EXPECT_FALSE(ShowsOn("MusicButton"));
    // Taken after the switch went off, so the one extra play can come from switching on alone.
    const int before = Plays("BGNewBest");
    TapInDialog("MusicButton");
    EXPECT_EQ(Plays("BGNewBest"), before + 1) << "switching on starts the tune from its beginning";
    EXPECT_TRUE(Sounding("BGNewBest"));
    EXPECT_FALSE(Sounding("Background"));
}

TEST_F(ScoreSettings, TheSoundSwitchGovernsLaterEffectsAndItsOwnClick) {
    Enter();
    OpenDialog();
    // A length of 2 s keeps the effect sounding while the switch is tapped.
    h.Audio().SetClipLength("Score", 2);
    GameEvents::PlaySound("Score", 0.8f, false);
    ASSERT_TRUE(Sounding("Score"));

    // Effects on: the click sounds, then effects go off.
    int clicks = Plays("Button");
    TapInDialog("SoundButton");
    // The click goes out while effects are still on, so it is heard although the same tap turns
    // them off.
    EXPECT_EQ(Plays("Button"), clicks + 1);
    EXPECT_FALSE(GameManager::CurrentGameData().isSoundOn);
    EXPECT_FALSE(ShowsOn("SoundButton"));
    EXPECT_TRUE(Sounding("Score")) << "an effect already playing plays to its end";
    const int ticks = Plays("Score");
    GameEvents::PlaySound("Score", 0.8f, false);
    // The request still goes over the bus; the unchanged count shows it was not passed on as a
    // play.
    EXPECT_EQ(Plays("Score"), ticks) << "further ticks are silent";

    // Effects off: the click is requested before the switch and stays silent.
    clicks = Plays("Button");
    TapInDialog("SoundButton");
    EXPECT_EQ(Plays("Button"), clicks);
    EXPECT_TRUE(GameManager::CurrentGameData().isSoundOn);
    EXPECT_TRUE(ShowsOn("SoundButton"));
}

TEST_F(ScoreSettings, TheSwitchesSurviveARestart) {
    Enter();
    OpenDialog();
    TapInDialog("MusicButton");
    TapInDialog("SoundButton");
    TapInDialog("RestartButton");
    // Covers the 0.25 s wait and the scene load after it.
    h.StepSeconds(0.5);
    ASSERT_EQ(GameManager::CurrentGameData().currentScore, 0) << "the game restarted";
    // The switches are checked in three places: the save file, the silent tune of the reloaded
    // scene and the buttons of its new dialog.
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isMusicOn);
    EXPECT_FALSE(stored->isSoundOn);
    EXPECT_FALSE(Sounding("Background"));
    OpenDialog();
    EXPECT_FALSE(ShowsOn("MusicButton"));
    EXPECT_FALSE(ShowsOn("SoundButton"));
}

}  // namespace
}  // namespace tenfold::testing
