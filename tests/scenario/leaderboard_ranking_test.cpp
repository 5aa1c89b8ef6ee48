// The leaderboard ranks the stored entries with the player's best score and trims the
// collection to ten documents.

#include <algorithm>
#include <string>

#include "tests/scenario/leaderboard_support.h"

namespace tenfold::testing {
namespace {

constexpr engine::Color kGold{1, 0.8392157f, 0, 1};
constexpr engine::Color kPale{1, 0.7764706f, 0.572549f, 1};

// Fifteen other players scoring 1500, 1400 ... 100, ids 1 to 15.
std::vector<UserData> Fifteen() {
    std::vector<UserData> users;
    for (std::uint64_t i = 1; i <= 15; ++i)
        users.push_back({i, "player" + std::to_string(i), 1600 - 100 * i});
    return users;
}

std::vector<std::uint64_t> Ids(const std::vector<UserData>& users) {
    std::vector<std::uint64_t> ids;
    for (const auto& u : users) ids.push_back(u.ID);
    return ids;
}

using LeaderboardRanking = LeaderboardScenario;

TEST_F(LeaderboardRanking, ThirdPlaceWritesOwnDocumentAndTrimsToTen) {
    auto users = Fifteen();
    users[6] = {99, "me", 40};  // the own stored document, with an older score
    Seed(users);
    EnterAs(99, "myself", 1350);
    OpenLeaderboard();

    EXPECT_EQ(popups, std::vector<bool>{true});
    EXPECT_FALSE(Shown(kPopup + "/Loading"));
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "player1");
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "myself");
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Score"), "1350");
    EXPECT_EQ(ColorOf(kPopup + "/Podium/Top3/Score"), kGold);
    EXPECT_EQ(ColorOf(kPopup + "/Podium/Top1/Score"), kPale);
    EXPECT_EQ(ColorOf(kPopup + "/Podium/Top2/Score"), kPale);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.front(), "4 player3 1300");
    EXPECT_EQ(rows.back(), "10 player10 600");
    // Content: two rows of margin plus seven rows.
    EXPECT_FLOAT_EQ(h.Get(kPopup + "/RankList/Content").transform.size.y, 9 * 96.0f);
    EXPECT_TRUE(Shown(kPopup + "/CurrentUserRank/HaveRank"));
    EXPECT_EQ(Text(kPopup + "/CurrentUserRank/HaveRank/Index"), "3");

    // Written with the local best; ranks 11 to 15 deleted.
    const auto stored = Stored();
    EXPECT_EQ(stored.size(), 10u);
    EXPECT_NE(std::find(stored.begin(), stored.end(), UserData(99, "myself", 1350)), stored.end());
    EXPECT_EQ(Ids(stored), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 99, 8, 9, 10}));
}

TEST_F(LeaderboardRanking, TwelfthPlaceDeletesOwnDocumentAndShowsNoRank) {
    auto users = Fifteen();
    users.push_back({99, "me", 5});
    Seed(users);
    EnterAs(99, "me", 450);  // below 500 (player11): twelfth
    OpenLeaderboard();

    EXPECT_TRUE(Shown(kPopup + "/CurrentUserRank/NoRank"));
    EXPECT_FALSE(Shown(kPopup + "/CurrentUserRank/HaveRank"));
    EXPECT_EQ(Text(kPopup + "/CurrentUserRank/NoRank/Name"), "me");
    EXPECT_EQ(Text(kPopup + "/CurrentUserRank/NoRank/Point"), "450");
    EXPECT_EQ(Ids(Stored()), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Another player's better score lands between the board's read and its trim: the trim deletes
// only what it read, so the newer best stays.
TEST_F(LeaderboardRanking, AStaleTrimLeavesABestWrittenAfterItsRead) {
    Seed(Fifteen());
    EnterAs(99, "me", 1);
    h.Tap(h.CentreOf(h.Get("Canvas/LeaderboardButton")));
    // The read is done and its pages wait for the next frame; the twelfth player posts now.
    Store().WaitIdle();
    Store().Set("UserData_Sheets", UserData{12, "player12", 5000}.ToDocument());
    Store().WaitIdle();
    WaitForList();
    const auto stored = Stored();
    EXPECT_NE(std::find(stored.begin(), stored.end(), UserData(12, "player12", 5000)),
              stored.end());
    EXPECT_EQ(Ids(stored), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
}

TEST_F(LeaderboardRanking, TiesKeepStoredOrderAndANewPlayerGoesAfterThem) {
    Seed({{1, "first", 100}, {2, "second", 300}, {3, "third", 100}, {4, "fourth", 100}});
    EnterAs(77, "newcomer", 100);
    OpenLeaderboard();
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "second");
    EXPECT_EQ(Text(kPopup + "/Podium/Top2/Name"), "first");
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "third");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"4 fourth 100", "5 newcomer 100"}));
    engine::Node& content = h.Get(kPopup + "/RankList/Content");
    auto nameColor = [&](std::size_t i) {
        return content.Child(i).Find("Name")->GetComponent<engine::Text>()->color;
    };
    EXPECT_NE(nameColor(0), kGold);
    EXPECT_EQ(nameColor(1), kGold);
    EXPECT_EQ(Ids(Stored()), (std::vector<std::uint64_t>{1, 2, 3, 4, 77}));
}

TEST_F(LeaderboardRanking, ExactlyThreeEntriesFillThePodiumWithoutRows) {
    Seed({{1, "one", 30}, {2, "two", 20}});
    EnterAs(5, "mine", 10);
    OpenLeaderboard();
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "mine");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FLOAT_EQ(h.Get(kPopup + "/RankList/Content").transform.size.y, 0);
    // Reopening fetches again and does not pile up rows or events.
    h.Tap(h.CentreOf(h.Get(kPopup + "/CloseButton")));
    OpenLeaderboard();
    EXPECT_EQ(popups, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "one");
}

class LeaderboardOffline : public LeaderboardScenario {
protected:
    LeaderboardOffline() : LeaderboardScenario(true) {}
};

TEST_F(LeaderboardOffline, AFailedReadSaysSoAndWritesNothing) {
    EnterAs(5, "solo", 42);
    OpenLeaderboard();
    StepUntil([this] { return Shown(kPopup + "/LoadError"); });
    EXPECT_FALSE(Shown(kPopup + "/Loading"));
    EXPECT_EQ(Text(kPopup + "/LoadError"), "The leaderboard could not be loaded");
    // Not ranked first and alone.
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "-");
    EXPECT_NE(ColorOf(kPopup + "/Podium/Top1/Score"), kGold);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Shown(kPopup + "/CurrentUserRank/HaveRank"));
    // A write or delete would have failed on the offline store and said so in the log.
    h.StepSeconds(0.5);
    EXPECT_TRUE(h.Log().Contains("Leaderboard read failed: offline"));
    EXPECT_FALSE(h.Log().Contains("write failed"));
    EXPECT_FALSE(h.Log().Contains("delete failed"));
}

}  // namespace
}  // namespace tenfold::testing
