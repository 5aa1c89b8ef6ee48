#pragma once
// A small "Game" scene for the score, combo and settings scenarios: the game manager, the sound
// player with one player per sound name, the score area and the settings dialog. "Home" holds
// only a game manager.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/sound/sound_names.h"
#include "content/views/score_view.h"
#include "content/views/settings_view.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "session/combo_controller.h"
#include "session/game_sound_manager.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

inline void BuildSoundPlayers(engine::Node& parent) {
    engine::Node& node = parent.AddChild("GameSoundManager");
    auto& manager = node.AddComponent<GameSoundManager>();
    auto add = [&](std::string_view name, std::vector<engine::AudioSource*>& list) {
        auto& source = node.AddChild(std::string(name)).AddComponent<engine::AudioSource>();
        source.clip = std::string(name);
        list.push_back(&source);
    };
    for (auto name : content::sounds::kEffects) add(name, manager.SoundAudioSources);
    for (auto name : content::sounds::kTunes) add(name, manager.MusicAudioSources);
}

inline void RegisterScoreScenes(engine::Engine& engine) {
    engine.RegisterScene("Home", 0, [](engine::Scene& scene) {
        scene.CreateRoot("GameManager").AddComponent<GameManager>();
    });
    engine.RegisterScene("Game", 1, [](engine::Scene& scene) {
        engine::Node& canvas = scene.CreateRoot("Canvas");
        canvas.transform.size = {1080, 1920};
        canvas.AddChild("GameManager").AddComponent<GameManager>();
        BuildSoundPlayers(canvas);
        content::BuildScoreArea(canvas);
        content::BuildSettings(canvas);
    });
}

/// One sound request as the bus carried it.
struct SoundRequest {
    std::string name;
    float volume = 0;
    bool loop = false;
    friend bool operator==(const SoundRequest&, const SoundRequest&) = default;
};

/// A harness over the small scene, recording the bus traffic the score and settings produce.
class ScoreScenario : public ::testing::Test {
protected:
    ScoreScenario() : h(RegisterScoreScenes) {
        subs.Add(GameEvents::GetScore, [this](int points) { awards.push_back(points); });
        subs.Add(GameEvents::PlaySound, [this](const std::string& name, float volume, bool loop) {
            sounds.push_back({name, volume, loop});
        });
        subs.Add(GameEvents::OnNewBest, [this] { ++newBests; });
        subs.Add(GameEvents::OnNewBestSkin, [this] { ++newBestSkins; });
        subs.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
    }

    /// A record past the tutorial, with the given score and best.
    static GameData PlayedRecord(std::int64_t score, std::int64_t best, bool isShowNewBest) {
        GameData record;
        record.isTutorialDone = true;
        record.currentScore = score;
        record.highScore = best;
        record.isShowNewBest = isShowNewBest;
        return record;
    }
    /// Leaves a record in the save file, then enters "Game" (the start-up reads it).
    void EnterWith(const GameData& record) {
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        ASSERT_TRUE(h.Boot("Game"));
    }

    ComboController& Combo() {
        return *h.Get("Canvas/ScoreArea/Combo").GetComponent<ComboController>();
    }
    std::string TextOf(std::string_view path) {
        return h.Get(path).GetComponentInChildren<engine::Text>()->text;
    }
    std::string ScoreText() { return TextOf("Canvas/ScoreArea/Score"); }
    std::string BestText() { return TextOf("Canvas/ScoreArea/HighScore/HighScoreText"); }
    /// The names of the sounds requested so far.
    std::vector<std::string> SoundNames() const {
        std::vector<std::string> names;
        for (const auto& s : sounds) names.push_back(s.name);
        return names;
    }
    int Requested(const std::string& name) const {
        const auto names = SoundNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    /// Whether the audio backend is sounding a clip now.
    bool Sounding(const std::string& clip) {
        const auto playing = h.Audio().PlayingClips();
        return std::find(playing.begin(), playing.end(), clip) != playing.end();
    }
    void TapNode(std::string_view path) { h.Tap(h.CentreOf(h.Get(path))); }

    support::Harness h;
    engine::Subscriptions subs;
    std::vector<int> awards;
    std::vector<SoundRequest> sounds;
    std::vector<bool> popups;
    int newBests = 0;
    int newBestSkins = 0;
};

}  // namespace tenfold::testing
