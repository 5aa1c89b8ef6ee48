#pragma once
// Shared pieces of the game-core scenario tests: a harness running the real scenes, the stored
// record, and the analytics lines the local services wrote.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "online/fire_base_init.h"
#include "tests/scenario/stored_game.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

/// A harness over the game's own scenes.
class CoreScenario : public ::testing::Test {
protected:
    CoreScenario() : h(content::RegisterScenes) {}

    /// Writes a record as the save file, as an earlier run would have left it.
    static void StoreRecord(const GameData& record) { ASSERT_TRUE(StoreGame(record)); }
    /// The record in the save file.
    static std::optional<GameData> StoredRecord() {
        return BinaryDataStream::Read(GameManager::gameDataKey);
    }
    /// A record past the tutorial.
    static GameData PlayedRecord() {
        GameData record;
        record.isTutorialDone = true;
        return record;
    }
    /// Loads a scene and runs its first frame (the start-up announces at its end).
    void Enter(const char* scene) {
        ASSERT_TRUE(h.Engine().LoadScene(scene));
        h.Step();
    }
    /// Runs frames until the services start-up has answered (it finishes on another thread).
    bool WaitForServices(bool ready = true) {
        for (int i = 0; i < 500; ++i) {
            if (FireBaseInit::firebaseReady == ready &&
                (h.Log().Contains("Firebase Init Succes") ||
                 h.Log().Contains("Firebase Init Failed"))) {
                h.Settle();  // what the start-up set going (remote values) lands too
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            h.Step();
        }
        return false;
    }
    /// The analytics events written so far: name and parameters.
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(h.DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& e : AnalyticsEvents()) names.push_back(e.at("name").get<std::string>());
        return names;
    }
    /// Times a plain log line equals the text.
    int LogCount(const std::string& text) {
        int n = 0;
        for (const auto& line : h.Log().Lines()) n += line.text == text ? 1 : 0;
        return n;
    }

    support::Harness h;
};

}  // namespace tenfold::testing
