// The level formula, the bar and the chest and cup marks of the level progress bar, driven
// directly on a bar built in a bare scene.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/chest_handler.h"
#include "economy/cup_handler.h"
#include "economy/progress_controller.h"
#include "engine/event.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/slider.h"
#include "tests/support/harness.h"
#include "tests/support/param_name.h"

namespace tenfold {
namespace {

// A mark's look; the open looks start hidden, as the scene builds them.
engine::Image* Look(engine::Node& mark, std::string name, bool shown) {
    engine::Node& look = mark.AddChild(std::move(name));
    look.SetActive(shown);
    return &look.AddComponent<engine::Image>();
}

void BuildBar(engine::Scene& scene) {
    engine::Node& bar = scene.CreateRoot("Bar");
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &bar.AddChild("Fill");
    auto& controller = bar.AddComponent<ProgressController>();
    for (const char* name : {"Chest1", "Chest2"}) {
        engine::Node& mark = scene.CreateRoot(name);
        auto& chest = mark.AddComponent<ChestHandler>();
        chest.chestNotOpen = Look(mark, "ChestNotOpen", true);
        chest.chestOpened = Look(mark, "ChestOpened", false);
        (std::string(name) == "Chest1" ? controller.chest1 : controller.chest2) = &mark;
    }
    engine::Node& cup = scene.CreateRoot("Cup");
    auto& handler = cup.AddComponent<CupHandler>();
    handler.cupNotAcheive = Look(cup, "CupNotAchieve", true);
    handler.cupAcheived = Look(cup, "CupAchieved", false);
    controller.cup = &cup;
}

class ProgressLevel : public ::testing::Test {
protected:
    ProgressLevel() : h([](engine::Engine& e) { e.RegisterScene("Bar", 0, BuildBar); }) {
        GameData record;
        record.isTutorialDone = true;
        GameManager::SetCurrentGameData(record);
        EXPECT_TRUE(h.Boot("Bar"));
        subs.Add(GameEvents::OnTriggerProgressChestOpenAnimation,
                 [this](const std::string& name, int keys) {
                     events.push_back(name + ":" + std::to_string(keys));
                 });
        subs.Add(GameEvents::OnTriggerProgressCupOpenAnimation,
                 [this](int keys) { events.push_back("Cup:" + std::to_string(keys)); });
    }

    GameData& Data() { return GameManager::CurrentGameData(); }
    ProgressController& Bar() { return *h.Get("Bar").GetComponent<ProgressController>(); }
    ChestHandler& Chest(const char* name) { return *h.Get(name).GetComponent<ChestHandler>(); }
    CupHandler& Cup() { return *h.Get("Cup").GetComponent<CupHandler>(); }
    float SliderValue() { return h.Get("Bar").GetComponent<engine::Slider>()->Value(); }
    /// Sets the score and lets the bar hear a score award.
    void ScoreTo(std::int64_t score) {
        Data().currentScore = score;
        GameEvents::GetScore(0);
    }

    support::Harness h;
    engine::Subscriptions subs;
    std::vector<std::string> events;
};

struct LevelCase {
    std::int32_t threshold;
    std::int64_t score;
    int level;
    double levelStart;
};

class ProgressLevelFormula : public ProgressLevel,
                             public ::testing::WithParamInterface<LevelCase> {};

TEST_P(ProgressLevelFormula, LevelAndItsStart) {
    const LevelCase& c = GetParam();
    Data().progressThreshold = c.threshold;
    Data().currentScore = c.score;
    EXPECT_EQ(Bar().CalculateLevel(), c.level);
    Bar().CalculateProgress(true);
    EXPECT_EQ(Data().level, c.level);
    EXPECT_DOUBLE_EQ(Bar().RemoveScoreLevelBefore(), c.levelStart);
    EXPECT_GE(Bar().Progress(), 0.0);
    EXPECT_LT(Bar().Progress(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Scores, ProgressLevelFormula,
    ::testing::Values(LevelCase{1000, 0, 1, 0}, LevelCase{1000, 999, 1, 0},
                      LevelCase{1000, 1000, 2, 1000}, LevelCase{1000, 2999, 2, 1000},
                      LevelCase{1000, 3000, 3, 3000}, LevelCase{1000, 5999, 3, 3000},
                      LevelCase{1000, 6000, 4, 6000}, LevelCase{1000, 10000, 5, 10000},
                      LevelCase{1000, 14999, 5, 10000}, LevelCase{500, 1500, 3, 1500},
                      // A threshold that would never end the formula falls back to 1000.
                      LevelCase{0, 2999, 2, 1000}, LevelCase{-5, 3000, 3, 3000},
                      // Far past 32-bit products: T*a for a = 50000 is 5e10.
                      LevelCase{1000, 1249975000000, 50000, 1249975000000.0},
                      LevelCase{1000, 1249974999999, 49999, 1249925001000.0},
                      // Saved scores at the ends of the range: no endless sum, no overflow.
                      LevelCase{1000, -5, 1, 0},
                      LevelCase{1000, std::numeric_limits<std::int64_t>::max(), 135818791,
                                9223371926441445000.0},
                      LevelCase{1, std::numeric_limits<std::int64_t>::max(),
                                std::numeric_limits<int>::max(), 2305843005992468480.0}),
    [](const auto& info) {
        return "Threshold" + support::ParamName(std::to_string(info.param.threshold)) + "_Score" +
               support::ParamName(std::to_string(info.param.score));
    });

TEST_F(ProgressLevel, LevelChangeIsRecordedAsHighest) {
    Data().highestLevel = 2;
    ScoreTo(3500);
    EXPECT_EQ(Data().level, 3);
    EXPECT_EQ(Data().highestLevel, 3);
    ScoreTo(0);  // a new game
    EXPECT_EQ(Data().level, 1);
    EXPECT_EQ(Data().highestLevel, 3);
    EXPECT_FLOAT_EQ(SliderValue(), 0.0f);
}

struct MarkCase {
    const char* name;
    std::vector<std::int64_t> scores;  // awards in order
    std::vector<std::string> events;
    bool chest1Open, chest2Open;
};

class ProgressMarks : public ProgressLevel, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ProgressMarks, EventsAndLooks) {
    const MarkCase& c = GetParam();
    Data().target1 = 3;
    Data().target2 = 4;
    Data().target3 = 5;
    for (std::int64_t score : c.scores) ScoreTo(score);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(Chest("Chest1").IsOpened(), c.chest1Open);
    EXPECT_EQ(Chest("Chest2").IsOpened(), c.chest2Open);
    EXPECT_EQ(h.Get("Chest1/ChestOpened").ActiveSelf(), c.chest1Open);
    EXPECT_EQ(h.Get("Chest1/ChestNotOpen").ActiveSelf(), !c.chest1Open);
    EXPECT_EQ(h.Get("Chest2/ChestOpened").ActiveSelf(), c.chest2Open);
    // The cup mark always ends up showing its closed look.
    EXPECT_FALSE(Cup().IsOpened());
    EXPECT_TRUE(h.Get("Cup/CupNotAchieve").ActiveSelf());
    EXPECT_FALSE(h.Get("Cup/CupAchieved").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Awards, ProgressMarks,
    ::testing::Values(
        MarkCase{"BelowFirstThird", {100, 333}, {}, false, false},
        MarkCase{"FirstChest", {334}, {"Chest1:3"}, true, false},
        MarkCase{"BothChests", {334, 500, 667}, {"Chest1:3", "Chest2:4"}, true, true},
        // One award past both marks pays both, in order.
        MarkCase{"JumpOverFirst", {200, 700}, {"Chest1:3", "Chest2:4"}, true, true},
        // An award past a level end pays what the level still owed, then its cup.
        MarkCase{"LevelTwoChests",
                 {1500, 1666, 1667, 2333, 2334},
                 {"Chest1:3", "Chest2:4", "Cup:5", "Chest1:3", "Chest2:4"},
                 true,
                 true},
        MarkCase{"CupOfLevelTwo",
                 {1667, 2334, 3000},
                 {"Chest1:3", "Chest2:4", "Cup:5", "Chest1:3", "Chest2:4", "Cup:5"},
                 false,
                 false},
        MarkCase{"CupAtOnce", {1000}, {"Chest1:3", "Chest2:4", "Cup:5"}, false, false},
        MarkCase{
            "EachCupOnce", {1000, 1100, 1200}, {"Chest1:3", "Chest2:4", "Cup:5"}, false, false},
        // Into a new level past its first third: the cup still comes, then the new chest.
        MarkCase{"SkipFirstThird",
                 {400, 2000},
                 {"Chest1:3", "Chest2:4", "Cup:5", "Chest1:3"},
                 true,
                 false},
        MarkCase{"LateCup",
                 {400, 2000, 3100},
                 {"Chest1:3", "Chest2:4", "Cup:5", "Chest1:3", "Chest2:4", "Cup:5"},
                 false,
                 false},
        // Two level ends in one award: every mark and both cups.
        MarkCase{"TwoLevelsAtOnce",
                 {3100},
                 {"Chest1:3", "Chest2:4", "Cup:5", "Chest1:3", "Chest2:4", "Cup:5"},
                 false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressLevel, LoadRestoresSilently) {
    Data().currentScore = 2500;  // level 2, three quarters through
    GameEvents::OnGameDataLoaded();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Chest("Chest1").IsOpened());
    EXPECT_TRUE(Chest("Chest2").IsOpened());
    EXPECT_FLOAT_EQ(SliderValue(), 0.75f);
    EXPECT_EQ(Bar().PreLevel(), 1);
    // The passed chests do not pay again; completing the level still awards its cup.
    ScoreTo(2900);
    EXPECT_TRUE(events.empty());
    ScoreTo(3000);
    EXPECT_EQ(events, std::vector<std::string>{"Cup:2"});
}

TEST_F(ProgressLevel, LoadInFirstThirdTakesTheLevelWithoutCup) {
    Data().currentScore = 3100;
    GameEvents::OnGameDataLoaded();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Bar().PreLevel(), 3);
    EXPECT_FALSE(Chest("Chest1").IsOpened());
    // A third of level 3 (3000..5999) is just above 4000 in single precision.
    ScoreTo(4000);
    EXPECT_TRUE(events.empty());
    ScoreTo(4001);
    EXPECT_EQ(events, std::vector<std::string>{"Chest1:1"});
}

TEST_F(ProgressLevel, UnknownChestNamePaysNothing) {
    h.Get("Chest2").SetName("Extra");
    ScoreTo(700);
    EXPECT_EQ(events, (std::vector<std::string>{"Chest1:1", "Extra:0"}));
}

TEST_F(ProgressLevel, InactiveBarIgnoresAwards) {
    h.Get("Bar").SetActive(false);
    ScoreTo(700);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Data().level, 1);
}

}  // namespace
}  // namespace tenfold
