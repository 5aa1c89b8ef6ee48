// The play button, the sound player and the spinner, in the real scenes.

#include <algorithm>

#include "core/game_events.h"
#include "core/home_play_action.h"
#include "core/loading.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "session/game_sound_manager.h"
#include "tests/scenario/core_support.h"

namespace tenfold::testing {
namespace {

class CoreHome : public CoreScenario {
protected:
    // Counts the times a clip was started since the requests were last cleared, finished or not;
    // Playing() lists what sounds at the moment.
    int Count(const std::string& clip) {
        const auto clips = h.Audio().PlayedClips();
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }
    std::vector<std::string> Playing() { return h.Audio().PlayingClips(); }
};

// Press look, then the effect and click; the scene changes 0.25 s after the effect. A tap during
// the effect only clicks.
TEST_F(CoreHome, PlayButtonLoadsTheGameAfterItsEffect) {
    StoreRecord(PlayedRecord());
    ASSERT_TRUE(h.Boot("Home"));
    engine::Node& button = h.Get("PlayButton");
    auto* action = button.GetComponent<HomePlayAction>();
    ASSERT_NE(action, nullptr);
    const engine::Vec2 at = h.CentreOf(button);

    // Press and release are sent apart so that the pressed look can be checked in between; a tap
    // does both.
    h.Press(at);
    EXPECT_EQ(action->GetState(), HomePlayAction::State::Pressed);
    EXPECT_FALSE(h.Get("PlayButton/Normal").ActiveSelf());
    EXPECT_TRUE(h.Get("PlayButton/Clicked").ActiveSelf());
    h.Release(at);
    EXPECT_EQ(action->GetState(), HomePlayAction::State::Normal);
    EXPECT_TRUE(h.Get("PlayButton/Normal").ActiveSelf());
    EXPECT_FALSE(h.Get("PlayButton/Clicked").ActiveSelf());
    EXPECT_EQ(Count("Button"), 1);
    // The release has already played the click and restored the normal look, but the effect that
    // delays the scene change is still running.
    EXPECT_FALSE(action->IsPressAnimationComplete());

    h.Tap(at);  // during the effect
    EXPECT_EQ(Count("Button"), 2);
    // The tap above must not restart the wait. The scene is still "Home" after about 0.4 s and
    // "Game" after about 0.6 s; with the 0.25 s pause taken off, the effect itself ends between
    // roughly 0.15 s and 0.35 s.
    h.StepSeconds(0.4);
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Home");
    h.StepSeconds(0.2);
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
}

// One player per sound name; a tune replaces the other, effects obey their own switch.
TEST_F(CoreHome, SoundPlayerFollowsTunesAndSwitches) {
    GameData record = PlayedRecord();
    // With music off from the start, the first tune is requested but stays silent, so the switch
    // below has something to bring in.
    record.isMusicOn = false;
    StoreRecord(record);
    ASSERT_TRUE(h.Boot("Home"));
    auto* sound = h.Get("GameSoundManager").GetComponent<GameSoundManager>();
    ASSERT_NE(sound, nullptr);
    for (const char* name :
         {"Button", "Move", "MoveBack", "Eat1", "Eat2", "Eat3", "GameOver", "Handsclap", "Score",
          "Reward", "Reward2", "Background", "BGNewBest"}) {
        engine::AudioSource* player = sound->FindAudioSourceByName(name);
        ASSERT_NE(player, nullptr) << name;
        EXPECT_EQ(player->GetNode().Name(), name);
    }
    EXPECT_EQ(sound->FindAudioSourceByName("Nope"), nullptr);

    EXPECT_TRUE(Playing().empty()) << "music off: the start-up tune stays silent";
    GameManager::ToggleMusic();
    // The silent request was remembered: switching music on starts "Background" without a new
    // PlaySound event.
    EXPECT_EQ(Playing(), std::vector<std::string>{"Background"});
    EXPECT_TRUE(sound->FindAudioSourceByName("Background")->loop);

    // Tunes are raised with true as the last argument, effects with false. The new tune stops the
    // old one and becomes current.
    GameEvents::PlaySound.Raise("BGNewBest", 1, true);
    EXPECT_EQ(Playing(), std::vector<std::string>{"BGNewBest"});
    EXPECT_EQ(sound->currentBG, "BGNewBest");
    GameManager::ToggleMusic();
    EXPECT_TRUE(Playing().empty());
    // Clearing after the tune has stopped leaves just what the next toggle starts, which must be
    // the last tune and not the start-up one.
    h.Audio().ClearRequests();
    GameManager::ToggleMusic();
    EXPECT_EQ(h.Audio().PlayedClips(), std::vector<std::string>{"BGNewBest"});

    GameEvents::PlaySound.Raise("Eat1", 1, false);
    GameEvents::PlaySound.Raise("Eat2", 1, false);
    // Effects play alongside the tune and each other; neither one replaces what already sounds.
    EXPECT_EQ(Playing(), (std::vector<std::string>{"BGNewBest", "Eat1", "Eat2"}));
    GameManager::ToggleSound();
    // Cleared so that an empty list below proves that "Score" was refused. The effects already
    // playing are checked separately, since the switch does not cut them off.
    h.Audio().ClearRequests();
    GameEvents::PlaySound.Raise("Score", 0.8f, false);
    EXPECT_TRUE(h.Audio().PlayedClips().empty()) << "effects off";
    EXPECT_EQ(Playing(), (std::vector<std::string>{"BGNewBest", "Eat1", "Eat2"}))
        << "what plays runs to its end";

    // An unknown name is ignored; a tune name without a player still becomes current.
    sound->MusicAudioSources.clear();
    GameEvents::PlaySound.Raise("Background", 1, true);
    EXPECT_EQ(sound->currentBG, "Background");
}

TEST_F(CoreHome, SpinnerTurnsAtItsSpeedInScaledTime) {
    ASSERT_TRUE(h.Boot("Home"));
    engine::Node& node = h.Get("Canvas").AddChild("Spinner");
    auto& loading = node.AddComponent<Loading>();
    // Thirty steps of 1/60 s make 0.5 s, and 0.5 times 200 degrees gives the 100 expected below.
    h.Step(30);  // half a second
    EXPECT_EQ(loading.rectTransform, &node.transform);
    const float halfSecond = node.transform.localRotation;
    EXPECT_NEAR(halfSecond, 100.0f, 0.01f);  // 200 degrees a second
    // At time scale 0 frames still run but scaled time stands still, so ten more steps must leave
    // the angle unchanged.
    h.Engine().SetTimeScale(0);
    h.Step(10);
    EXPECT_FLOAT_EQ(node.transform.localRotation, halfSecond);
}

}  // namespace
}  // namespace tenfold::testing
