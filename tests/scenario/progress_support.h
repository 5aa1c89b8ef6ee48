#pragma once
// Small scenes for the progress-reward and case scenarios: "Game" holds the game manager, the
// sound player, the score area, the progress bar and the case panel; "Home" holds the game
// manager, the sound player and the home case panel. The bus traffic they produce is recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/scenes/scene_parts.h"
#include "content/views/home_case_view.h"
#include "content/views/progress_view.h"
#include "content/views/score_view.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

inline void RegisterProgressScenes(engine::Engine& engine) {
    engine.RegisterScene("Home", 0, [](engine::Scene& scene) {
        engine::Node& canvas = content::BuildCanvas(scene);
        content::BuildGameManager(canvas);
        content::BuildSoundPlayer(canvas);
        content::BuildHomeCasePanel(canvas);
    });
    engine.RegisterScene("Game", 1, [](engine::Scene& scene) {
        engine::Node& canvas = content::BuildCanvas(scene);
        content::BuildGameManager(canvas);
        content::BuildSoundPlayer(canvas);
        content::BuildScoreArea(canvas);
        content::BuildProgressArea(canvas);
        content::BuildCasePanel(canvas);
    });
}

class ProgressScenario : public ::testing::Test {
protected:
    ProgressScenario() : h(RegisterProgressScenes) {
        subs.Add(GameEvents::PlaySound,
                 [this](const std::string& name, float, bool) { sounds.push_back(name); });
        subs.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
        subs.Add(GameEvents::OnKeyChange, [this] {
            ++keyChanges;
            shownKeys.push_back(Data().keys);
        });
        subs.Add(GameEvents::OnRotateChange, [this] { ++rotateChanges; });
    }

    /// A record past the tutorial, with the given score and keys.
    static GameData Record(std::int64_t score, std::int64_t keys = 0) {
        GameData record;
        record.isTutorialDone = true;
        record.currentScore = score;
        record.keys = keys;
        return record;
    }
    /// Leaves the record in the save file, enters the scene and forgets the start-up traffic.
    void EnterWith(const GameData& record, const char* scene) {
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        ASSERT_TRUE(h.Boot(scene));
        h.Step();
        Forget();
    }
    void Forget() {
        shownKeys.clear();
        keysBefore = Data().keys;
        sounds.clear();
        popups.clear();
        keyChanges = 0;
        rotateChanges = 0;
    }
    static GameData& Data() { return GameManager::CurrentGameData(); }
    static std::optional<GameData> Stored() {
        return BinaryDataStream::Read(GameManager::gameDataKey);
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound ? 1 : 0;
        return n;
    }
    std::string TextOf(std::string_view path) {
        return h.Get(path).GetComponentInChildren<engine::Text>()->text;
    }
    float SliderOf(std::string_view path) {
        return h.Get(path).GetComponent<engine::Slider>()->Value();
    }
    void TapNode(std::string_view path) { h.Tap(h.CentreOf(h.Get(path))); }

    support::Harness h;
    engine::Subscriptions subs;
    /// The record's keys at each OnKeyChange: what the counters show as each change lands.
    std::vector<std::int64_t> shownKeys;
    /// The record's keys when the traffic was last forgotten.
    std::int64_t keysBefore = 0;
    /// Keys credited since then.
    std::int64_t Credited() const { return Data().keys - keysBefore; }
    std::vector<std::string> sounds;
    std::vector<bool> popups;
    int keyChanges = 0;
    int rotateChanges = 0;
};

}  // namespace tenfold::testing
