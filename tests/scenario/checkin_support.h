/*
 * Boots a one-scene check-in game from a save and a clock that each test sets, then drives it by
 * taps and reads the result back from node states and texts. The tests write the record and set
 * the time before entering the scene, and open the popup before tapping a tile. Events raised on
 * the way collect in the fixture's lists and counter, so a test can check both what the player
 * sees and what the game announced.
 */
#pragma once
// A small "Home" scene for the check-in scenarios: canvas, game manager, sound player and the
// check-in view, with helpers to leave a record, open the popup and read the tiles.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/scenes/scene_parts.h"
#include "content/views/checkin_view.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/checkin_block.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

inline void RegisterCheckinScenes(engine::Engine& engine) {
    engine.RegisterScene("Home", 0, [](engine::Scene& scene) {
        engine::Node& canvas = content::BuildCanvas(scene);
        content::BuildGameManager(canvas);
        content::BuildSoundPlayer(canvas);
        content::BuildCheckin(canvas);
    });
}

class CheckinScenario : public ::testing::Test {
protected:
    static constexpr const char* kPopup = "Canvas/Checkin/CheckinDialog/CheckinPopup";

    // Subscribing in the constructor, before Enter boots the scene, means events raised while it
    // loads are recorded too.
    CheckinScenario() : h(RegisterCheckinScenes) {
        subs.Add(GameEvents::OnShowAddKeyAnimation,
                 [this](int keys) { keyAnimations.push_back(keys); });
        subs.Add(GameEvents::OnKeyChange, [this] { ++keyChanges; });
        subs.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
    }

    static platform::DateTime At(int day, int hour, int minute = 0, int second = 0) {
        return platform::DateTime::FromCivil(2026, 3, day, hour, minute, second);
    }
    void SetNow(const platform::DateTime& local) { h.Clock().SetLocal(local); }

    /// A record past the tutorial whose calendar had day `claimedDay` claimed on March `on`.
    static GameData ClaimedRecord(int type, int claimedDay, int on) {
        // With claimedDay 3 and on 10, history is true for days 1 to 3 and false for 4 to 7, and
        // both dates are March 10 at midnight. claimedDay must stay within 0 to 7, because the
        // loop writes that many entries of a vector of seven.
        GameData record;
        record.isTutorialDone = true;
        record.isCheckinTutorialCompleted = true;
        record.checkinType = type;
        record.curCheckinDay = claimedDay;
        record.isReceivedDailyBonusToday = true;
        record.lastCheckinDay = At(on, 0);
        record.lastCalculateCheckin = At(on, 0);
        record.checkinHistory.assign(7, false);
        for (int d = 0; d < claimedDay; ++d) record.checkinHistory[static_cast<size_t>(d)] = true;
        return record;
    }
    void Store(const GameData& record) {
        // A failed ASSERT in a helper returns from the helper alone; the calling test carries on
        // after it.
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
    }
    static std::optional<GameData> Stored() {
        return BinaryDataStream::Read(GameManager::gameDataKey);
    }
    void Enter() { ASSERT_TRUE(h.Boot("Home")); }

    void TapNode(const std::string& path) { h.Tap(h.CentreOf(h.Get(path))); }
    void OpenPopup() {
        TapNode("Canvas/Checkin/CheckinButton");
        h.StepSeconds(0.6);
    }
    std::string Tile(int day) const { return std::string(kPopup) + "/Day" + std::to_string(day); }
    void TapTile(int day) {
        TapNode(Tile(day));
        h.StepSeconds(0.3);
    }
    /// Each tile's look: C complete, M missing, A available, O coming, ? none or several.
    std::string Looks() const {
        std::string looks;
        for (int day = 1; day <= 7; ++day) {
            std::string shown;
            // A letter is added for each look whose node is active, so a healthy tile ends with
            // one. A tile showing both Complete and Available gives "CA", two letters, and is
            // reported as '?'.
            for (auto [name, code] : {std::pair{"Complete", 'C'}, std::pair{"Missing", 'M'},
                                      std::pair{"Available", 'A'}, std::pair{"Coming", 'O'}})
                if (h.Get(Tile(day) + "/" + name).ActiveSelf()) shown += code;
            looks += shown.size() == 1 ? shown[0] : '?';
        }
        return looks;
    }
    std::string KeysText(int day, const char* look) const {
        return h.Get(Tile(day) + "/" + look + "/Keys").GetComponent<engine::Text>()->text;
    }
    bool RedDot() const { return h.Get("Canvas/Checkin/CheckinButton/RedDot").ActiveSelf(); }
    std::string CountDown() const {
        return h.Get(std::string(kPopup) + "/CountDown").GetComponent<engine::Text>()->text;
    }
    /// Steps until the countdown shows something (its first tick comes after a second).
    std::string FirstCountDown() {
        // The limit of 120 frames keeps a countdown that stays empty from hanging the test; the
        // empty text is returned and the caller's comparison fails.
        for (int i = 0; i < 120 && CountDown().empty(); ++i) h.Step();
        return CountDown();
    }

    // Declared before the subscriptions and therefore destroyed after them: listeners are gone
    // before the engine is torn down.
    support::Harness h;
    engine::Subscriptions subs;
    std::vector<int> keyAnimations;
    std::vector<bool> popups;
    int keyChanges = 0;
};

}  // namespace tenfold::testing
