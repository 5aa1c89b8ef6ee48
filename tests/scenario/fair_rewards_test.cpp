// Rewards stay fair at the edges of the real "Game" scene: the key counters never lag behind
// the keys credited when the game's end cuts a reward's show short, and remote values that slip
// out of their range take the built-in defaults instead of the nearest end.

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "engine/text.h"
#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

constexpr const char* kKeyCounter = "Canvas/Keys/KeyText";
constexpr const char* kCaseLabel = "Canvas/CasePanel/CaseButton/KeyNumber";

class FairRewards : public GameOverScenario {
protected:
    std::string TextOf(std::string_view path) {
        return h.Get(path).GetComponent<engine::Text>()->text;
    }
    static std::int64_t Keys() { return GameManager::CurrentGameData().keys; }
};

// The last move passes a chest mark or ends the level and leaves no move. Whether the reward's
// show runs, is cut while it flies or never starts (waiting behind the new-best emblem), the
// counters under the result dialog show every key credited.
TEST_F(FairRewards, TheCountersShowTheKeysOfARewardCutShortByTheEnd) {
    const struct {
        const char* name;
        std::int64_t score;  // one short of the mark
        bool newBest;
        std::int64_t paid;
    } cases[] = {
        {"a chest", 333, false, 1},
        {"a chest behind the new-best emblem", 333, true, 1},
        {"the cup behind the new-best emblem", 999, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record = Crowded(c.score);
        record.keys = 3;
        record.isShowNewBest = !c.newBest;
        EndAfter(record, 10);  // too soon for a revive
        ASSERT_EQ(Keys(), 3 + c.paid) << "credited when won";
        h.StepSeconds(6);  // the banner, a new best's replay, the dialog
        ASSERT_TRUE(ResultShown());
        const std::string keys = std::to_string(3 + c.paid);
        EXPECT_EQ(TextOf(kKeyCounter), keys);
        EXPECT_EQ(TextOf(kCaseLabel), "Keys: " + keys + "/25");
    }
}

// Slips of the remote configuration: a level length of 0, a negative case reward, a revive
// countdown of -1 and a free case take the defaults, each with a line naming its key.
TEST_F(FairRewards, RemoteSlipsTakeTheDefaults) {
    std::ofstream(h.DataDir() / "remote_config.json")
        << R"({"Progress_Threshold": 0, "Rotates_Get_From_Chest": -5,
               "Time_Revive_Countdown": -1, "Keys_To_Open_Chest": 0})";
    GameData record = Record({}, {"Shape1", "Shape1", "Shape1"});
    record.keys = 30;
    Start(record);
    for (int i = 0; i < 500 && !h.Log().Contains("UpdateDataRemoteConfig"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        h.Step();
    }
    ASSERT_TRUE(h.Log().Contains("UpdateDataRemoteConfig"));
    h.Step(3);
    for (const char* line : {"\"Progress_Threshold\" = 0 is out of range; using 1000",
                             "\"Rotates_Get_From_Chest\" = -5 is out of range; using 5",
                             "\"Time_Revive_Countdown\" = -1 is out of range; using 5",
                             "\"Keys_To_Open_Chest\" = 0 is out of range; using 25"})
        EXPECT_TRUE(h.Log().Contains(line)) << line;

    DropAt(0, 0);
    DropAt(1, 20);
    h.StepSeconds(0.5);
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 2);
    EXPECT_EQ(GameManager::CurrentGameData().level, 1) << "a level is 1000 points";
    EXPECT_EQ(Keys(), 30) << "no level passed, no keys";

    const std::int32_t rotations = GameManager::CurrentGameData().numberOfRotation;
    TapNode("Canvas/CasePanel/CaseButton");
    EXPECT_EQ(Keys(), 5);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, rotations + 5);
    EXPECT_EQ(GameManager::CurrentGameData().timeReviveCountDown, 5);
}

}  // namespace
}  // namespace tenfold::testing
