// The chest and cup rewards of the game scene's progress bar: their timelines, the keys they pay
// (credited when won; the swarm only shows them) and what leaving the scene changes: nothing.

#include <string>

#include "economy/chest_progress_open_animation.h"
#include "economy/cup_progress_open_animation.h"
#include "tests/scenario/progress_support.h"

namespace tenfold::testing {
namespace {

class ProgressRewards : public ProgressScenario {
protected:
    ChestProgressOpenAnimation& Chests() {
        return *h.Get("Canvas/Progress").GetComponent<ChestProgressOpenAnimation>();
    }
    CupProgressOpenAnimation& Cups() {
        return *h.Get("Canvas/Progress").GetComponent<CupProgressOpenAnimation>();
    }
};

TEST_F(ProgressRewards, ChestTimelineAtLevelOne) {
    EnterWith(Record(300), "Game");
    GameEvents::GetScore(50);  // 350 of 1000: the first chest
    EXPECT_EQ(Credited(), 1) << "credited when won";
    EXPECT_EQ(Stored()->keys, 1) << "and saved at once";
    ASSERT_NE(Chests().CurrentChest(), nullptr);
    engine::Node& chest = *Chests().CurrentChest();
    EXPECT_EQ(chest.transform.localPosition.x, -182.5f);
    EXPECT_TRUE(h.Get("Canvas/Progress/Chest1/ChestOpened").ActiveSelf());

    h.StepSeconds(1.1);
    EXPECT_EQ(Count("Reward2"), 0);
    EXPECT_TRUE(chest.FindChild("ChestNotOpen")->ActiveSelf());
    EXPECT_FALSE(chest.FindChild("LightBack")->ActiveSelf());
    h.StepSeconds(0.15);  // landed at 1.2 s
    EXPECT_EQ(Count("Reward2"), 1);
    EXPECT_FLOAT_EQ(chest.transform.localScale.x, 3.0f);
    EXPECT_TRUE(chest.FindChild("ChestOpened")->ActiveSelf());
    EXPECT_EQ(Chests().FlyingKeys(), 1u);
    h.StepSeconds(0.6);  // 1.85 s
    EXPECT_TRUE(shownKeys.empty());
    h.StepSeconds(0.15);  // the swarm lands at 1.95 s: the counters show it
    EXPECT_EQ(shownKeys, std::vector<std::int64_t>{1});
    EXPECT_EQ(Chests().FlyingKeys(), 0u);
    EXPECT_TRUE(popups.empty());
    h.StepSeconds(1.3);  // gone at 3.2 s
    EXPECT_EQ(Chests().CurrentChest(), nullptr);
    EXPECT_EQ(h.Find("Canvas/Progress/ChestCopy"), nullptr);
    EXPECT_EQ(popups, std::vector<bool>{false});
    EXPECT_EQ(Credited(), 1);
}

struct RewardCase {
    const char* name;
    int level;
    const char* chest;  // empty: the cup
    int numberKey;
    std::size_t flying;
    std::int64_t keys;
    const char* message;
};

class ProgressRewardTable : public ProgressRewards,
                            public ::testing::WithParamInterface<RewardCase> {};

TEST_P(ProgressRewardTable, PaysItsFormula) {
    const RewardCase& c = GetParam();
    GameData record = Record(0);
    record.level = c.level;
    EnterWith(record, "Game");
    Data().level = c.level;  // the bar recalculated the level on load; the reward reads it
    const std::string chest = c.chest;
    if (chest.empty())
        GameEvents::OnTriggerProgressCupOpenAnimation(c.numberKey);
    else
        GameEvents::OnTriggerProgressChestOpenAnimation(chest, c.numberKey);
    EXPECT_EQ(Credited(), c.keys);
    h.StepSeconds(chest.empty() ? 1.05 : 1.25);
    if (chest.empty()) {
        EXPECT_EQ(Cups().FlyingKeys(), c.flying);
        EXPECT_EQ(TextOf("Canvas/Progress/CupCopy/LevelComplete"), c.message);
    } else {
        EXPECT_EQ(Chests().FlyingKeys(), c.flying);
    }
    h.StepSeconds(1.0);
    EXPECT_EQ(Credited(), c.keys);
    EXPECT_EQ(shownKeys, std::vector<std::int64_t>{c.keys});
    EXPECT_EQ(Count("Reward2"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, ProgressRewardTable,
    ::testing::Values(RewardCase{"FirstChestLevelOne", 1, "Chest1", 1, 1, 1, ""},
                      RewardCase{"SecondChestLevelFour", 4, "Chest2", 1, 4, 4, ""},
                      RewardCase{"TripleChest", 3, "Chest1", 3, 9, 9, ""},
                      RewardCase{"ZeroMultiplier", 4, "Chest1", 0, 0, 0, ""},
                      RewardCase{"UnknownChest", 4, "Chest9", 0, 0, 0, ""},
                      RewardCase{"CupOfLevelOne", 2, "", 2, 2, 2, "Level 1 Complete !"},
                      RewardCase{"CupOfLevelFour", 5, "", 2, 8, 8, "Level 4 Complete !"},
                      // Large rewards pay in full but show a bounded swarm.
                      RewardCase{"BigCup", 41, "", 2, 30, 80, "Level 40 Complete !"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressRewards, UnknownChestStartsAtTheBarOrigin) {
    EnterWith(Record(0), "Game");
    GameEvents::OnTriggerProgressChestOpenAnimation("Chest9", 0);
    const engine::Vec3 at = Chests().CurrentChest()->transform.localPosition;
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
}

TEST_F(ProgressRewards, CupCompletesThroughTheScore) {
    EnterWith(Record(990), "Game");
    GameEvents::GetScore(20);  // level 2 begins
    EXPECT_EQ(Data().level, 2);
    EXPECT_EQ(Credited(), 2);
    h.StepSeconds(1.8);  // the swarm lands at 1.75 s
    EXPECT_EQ(shownKeys, std::vector<std::int64_t>{2});
    EXPECT_EQ(Count("Reward2"), 1);
    h.StepSeconds(1.8);  // gone at 3.5 s
    EXPECT_EQ(h.Find("Canvas/Progress/CupCopy"), nullptr);
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(h.Get("Canvas/Progress/Cup/CupNotAchieve").ActiveSelf());
}

// Two rewards close together are both credited when won, and shown one after the other: the
// second chest flies in when the first has gone.
TEST_F(ProgressRewards, OverlappingChestsPayEachTheirOwn) {
    EnterWith(Record(300), "Game");
    Data().target2 = 3;
    GameEvents::GetScore(100);  // 400: first chest
    h.StepSeconds(0.5);
    GameEvents::GetScore(300);  // 700: second chest
    EXPECT_EQ(Credited(), 4);
    h.StepSeconds(1.0);
    EXPECT_EQ(Count("Reward2"), 1);
    EXPECT_EQ(Chests().FlyingKeys(), 1u) << "only the first chest's keys fly yet";
    h.StepSeconds(1.5);  // 3.0 s: the first has not quite gone, the second waits
    EXPECT_NE(h.Find("Canvas/Progress/ChestCopy"), nullptr);
    EXPECT_EQ(Count("Reward2"), 1);
    h.StepSeconds(1.5);  // 4.5 s: the second has landed (3.2 + 1.2)
    EXPECT_EQ(Count("Reward2"), 2);
    h.StepSeconds(2.5);  // 7.0 s: both gone
    // Both were credited when won, so the first swarm to land already shows both.
    EXPECT_EQ(shownKeys, (std::vector<std::int64_t>{4, 4}));
    EXPECT_EQ(h.Find("Canvas/Progress/ChestCopy"), nullptr);
    EXPECT_EQ(h.Find("Canvas/Progress/KeyCopy"), nullptr);
    EXPECT_EQ(popups, (std::vector<bool>{false, false}));
}

// A reward is the player's when it is won: leaving during the flight keeps it.
TEST_F(ProgressRewards, LeavingDuringTheFlightKeepsTheReward) {
    EnterWith(Record(300, 5), "Game");
    GameEvents::GetScore(50);  // the first chest
    h.StepSeconds(1.5);
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.StepSeconds(2.0);
    EXPECT_EQ(Data().keys, 6) << "the Home scene read it from the file";
    EXPECT_EQ(Stored()->keys, 6);

    // The same for the cup, leaving at once.
    ASSERT_TRUE(h.Engine().LoadScene("Game"));
    h.Step(2);
    Data().currentScore = 990;
    Data().target1 = 0;
    Data().target2 = 0;
    GameEvents::GetScore(20);  // level 2: the cup of level 1 pays 2
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.StepSeconds(1.0);
    EXPECT_EQ(Stored()->keys, 8);
}

TEST_F(ProgressRewards, ReloadShowsPassedChestsWithoutPaying) {
    EnterWith(Record(2500), "Game");  // level 2, past both chests
    EXPECT_TRUE(h.Get("Canvas/Progress/Chest1/ChestOpened").ActiveSelf());
    EXPECT_TRUE(h.Get("Canvas/Progress/Chest2/ChestOpened").ActiveSelf());
    EXPECT_FLOAT_EQ(SliderOf("Canvas/Progress/ProgressBar"), 0.75f);
    GameEvents::GetScore(100);
    h.StepSeconds(4.0);
    EXPECT_EQ(Credited(), 0);
    EXPECT_EQ(Count("Reward2"), 0);
}

TEST_F(ProgressRewards, NewGameStartsEmpty) {
    GameData record = Record(0);
    record.level = 4;
    EnterWith(record, "Game");
    EXPECT_EQ(Data().level, 1);
    EXPECT_FLOAT_EQ(SliderOf("Canvas/Progress/ProgressBar"), 0.0f);
    for (const char* mark : {"Chest1/ChestNotOpen", "Chest2/ChestNotOpen", "Cup/CupNotAchieve"})
        EXPECT_TRUE(h.Get(std::string("Canvas/Progress/") + mark).ActiveSelf()) << mark;
}

// One award passing a level end and the next level's first chest pays what level 1 still owed,
// its cup, then the new chest, in order and each at its own level; the cup's message names the
// level it completed.
TEST_F(ProgressRewards, OneAwardPastEveryMarkPaysEachInOrder) {
    EnterWith(Record(300), "Game");  // level 1, no mark passed yet
    std::vector<std::string> order;
    subs.Add(GameEvents::OnTriggerProgressChestOpenAnimation,
             [&](const std::string& name, int) { order.push_back(name); });
    subs.Add(GameEvents::OnTriggerProgressCupOpenAnimation, [&](int) { order.push_back("Cup"); });
    // One award from 300 to 1700: level 1 ends, and 1700 is past the first third of level 2.
    GameEvents::GetScore(1400);
    EXPECT_EQ(Data().currentScore, 1700);
    EXPECT_EQ(order, (std::vector<std::string>{"Chest1", "Chest2", "Cup", "Chest1"}));
    EXPECT_EQ(Data().level, 2);
    // Level 1's chests pay 1 each, its cup 2, level 2's first chest 2.
    EXPECT_EQ(Credited(), 6);
    EXPECT_EQ(Stored()->keys, 6);
    // Shown one after another, each when the one before has gone: the chests at 0 and 3.2 s,
    // the cup at 6.4 s, the chest at 9.9 s.
    h.StepSeconds(4.5);
    EXPECT_EQ(Count("Reward2"), 2);
    EXPECT_EQ(h.Find("Canvas/Progress/CupCopy"), nullptr);
    h.StepSeconds(3.5);
    EXPECT_EQ(TextOf("Canvas/Progress/CupCopy/LevelComplete"), "Level 1 Complete !");
    h.StepSeconds(4.0);
    EXPECT_EQ(Credited(), 6);
    EXPECT_EQ(Count("Reward2"), 4);
}

}  // namespace
}  // namespace tenfold::testing
