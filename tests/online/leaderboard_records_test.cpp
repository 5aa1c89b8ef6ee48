// What the leaderboard takes from documents other clients wrote, how it ranks a read that
// arrives in pages, how names are fitted, and which servers services.json names.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "online/name_input.h"
#include "online/rank_tally.h"
#include "online/user_data.h"
#include "online/verified_scores.h"
#include "services/services_config.h"
#include "tests/support/harness.h"

namespace tenfold {
namespace {

// The ranking as one list: the player's record replaces the first stored entry with the same id
// or goes last, a stable sort by score, ten kept.
struct Reference {
    std::vector<UserData> top;
    int rankIndex;
    std::vector<std::uint64_t> removed;
};
Reference Rank(std::vector<UserData> list, const UserData& current) {
    auto own = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.ID == current.ID; });
    const bool stored = own != list.end();
    if (stored)
        *own = current;
    else
        list.push_back(current);
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.Point > b.Point; });
    Reference r{};
    auto found =
        std::find_if(list.begin(), list.end(), [&](auto& u) { return u.ID == current.ID; });
    r.rankIndex = static_cast<int>(found - list.begin());
    for (std::size_t i = 10; i < list.size(); ++i)
        if (list[i].ID != current.ID || stored) r.removed.push_back(list[i].ID);
    if (list.size() > 10) list.resize(10);
    if (r.rankIndex >= 10) r.rankIndex = -1;
    r.top = list;
    return r;
}

TEST(LeaderboardTally, PagesRankAsTheWholeListWould) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const int n = static_cast<int>(random() % 40);
        std::vector<UserData> list;
        for (int i = 0; i < n; ++i)  // few distinct scores, so ties are common
            list.push_back({static_cast<std::uint64_t>(i + 1), "p", random() % 6 * 10});
        const std::uint64_t ownId = random() % 2 ? list.empty() ? 99 : list[random() % n].ID : 99;
        const UserData current{ownId, "me", random() % 6 * 10 + 5 * (random() % 2)};
        const Reference expected = Rank(list, current);

        RankTally tally(current);
        const std::size_t page = 1 + random() % 7;
        for (std::size_t from = 0; from < list.size(); from += page)
            tally.Add({list.begin() + from, list.begin() + std::min(list.size(), from + page)});
        const auto result = tally.Finish();
        ASSERT_EQ(result.top, expected.top) << "round " << round;
        EXPECT_EQ(result.rankIndex, expected.rankIndex) << "round " << round;
        std::vector<std::uint64_t> removed;
        for (const auto& u : tally.Removed()) removed.push_back(u.ID);
        std::sort(removed.begin(), removed.end());
        auto want = expected.removed;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(removed, want) << "round " << round;
    }
}

TEST(LeaderboardRecords, DocumentsOfWrongTypesOrRangesAreNotRecords) {
    using services::Document;
    struct Case {
        Document document;
        std::optional<UserData> record;
    };
    const Case cases[] = {
        {{"5", {{"ID", 5}, {"Name", "ok"}, {"Point", 7}}, {}}, UserData{5, "ok", 7}},
        {{"5", {{"ID", 5}, {"Name", "\tok\n"}, {"Point", 7}}, {}}, UserData{5, "ok", 7}},
        {{"5", {{"ID", 5}, {"Point", 7}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", ""}, {"Point", 7}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", "\r\n"}, {"Point", 7}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", "x"}, {"Point", -5}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", "x"}}, {}}, std::nullopt},
        {{"5", {{"ID", "5"}, {"Name", "x"}, {"Point", 1}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", 3}, {"Point", 1}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", "x"}, {"Point", "1"}}, {}}, std::nullopt},
        {{"6", {{"ID", 5}, {"Name", "x"}, {"Point", 1}}, {}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Name", "x"}}, {"Point"}}, std::nullopt},
        {{"5", {{"ID", 5}, {"Point", 1}}, {"Name"}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UserData::FromStoredDocument(c.document), c.record)
            << ::testing::PrintToString(c.document.fields.size());
}

TEST(LeaderboardRecords, NamesAreCleanedAndCut) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"tab\tand\nnew\rline", "tabandnewline"},
        {"c1\xC2\x85 del\x7F", "c1 del"},
        {"bad\xFFutf8", "bad\xEF\xBF\xBDutf8"},
        {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string(200, 'a'), std::string(32, 'a')},
        {std::string(40, 'x') + "\xC3\xA9", std::string(32, 'x')},
        {"\xC3\xA9" + std::string(40, 'y'), "\xC3\xA9" + std::string(31, 'y')},
    };
    for (const auto& [raw, clean] : cases) {
        EXPECT_EQ(CleanName(raw), clean) << ::testing::PrintToString(raw);
        EXPECT_TRUE(services::IsAcceptableText(CleanName(raw), 32));
    }
}

TEST(LeaderboardRecords, NamesFitTheirLabel) {
    EXPECT_EQ(FitName("Ann", 240, 38), "Ann");
    const std::string cut = FitName(std::string(32, 'W'), 420, 44);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
    EXPECT_LT(cut.size(), 16u);
    // Wider labels keep more; a cut never splits a character.
    EXPECT_GT(FitName(std::string(32, 'a'), 420, 44).size(),
              FitName(std::string(32, 'a'), 240, 44).size());
    const std::string wide = FitName(std::string(30, ' ') + "名前名前名前名前名前名前", 240, 38);
    EXPECT_TRUE(services::Utf8Characters(wide).has_value()) << wide;
}

TEST(ServicesFile, NamesTheServersAndKeepsCredentialsOutOfAddresses) {
    support::Harness h;
    auto config =
        services::ParseServicesConfig(R"({"documents": "http://127.0.0.1:5984"})", nullptr);
    ASSERT_TRUE(config.documents);
    EXPECT_EQ(config.documents->url, "http://127.0.0.1:5984/");
    EXPECT_TRUE(config.remoteConfigUrl.empty());

    config = services::ParseServicesConfig(
        R"({"documents": "https://game:s3cret@db.example.com/couch/",
            "remote_config": "https://example.com/tenfold.json"})",
        nullptr);
    ASSERT_TRUE(config.documents);
    EXPECT_EQ(config.documents->url, "https://db.example.com/couch/");
    EXPECT_EQ(config.documents->user, "game");
    EXPECT_EQ(config.documents->password, "s3cret");
    EXPECT_EQ(config.remoteConfigUrl, "https://example.com/tenfold.json");

    // The variable names the server; the file's credentials go only to the file's own server.
    struct Override {
        const char* variable;
        const char* url;
        const char* user;
    };
    const std::string withSecret =
        R"({"documents": "http://127.0.0.1:5984", "documents_user": "u", "documents_password": "s3cret"})";
    for (const Override& o :
         {Override{"http://127.0.0.1:7000/", "http://127.0.0.1:7000/", ""},
          Override{"http://127.0.0.1:5984/", "http://127.0.0.1:5984/", "u"},
          Override{"http://127.0.0.1:5984", "http://127.0.0.1:5984/", "u"},
          Override{"http://127.0.0.1:5984/other/", "http://127.0.0.1:5984/other/", ""}}) {
        config = services::ParseServicesConfig(withSecret, o.variable);
        ASSERT_TRUE(config.documents) << o.variable;
        EXPECT_EQ(config.documents->url, o.url);
        EXPECT_EQ(config.documents->user, o.user) << o.variable;
        EXPECT_EQ(config.documents->password, *o.user ? "s3cret" : "") << o.variable;
    }
    EXPECT_TRUE(h.Log().Contains("http://127.0.0.1:7000/ is not the server of services.json"));

    const char* refused[][2] = {{R"({"documents": "ftp://a/"})", nullptr},
                                {R"({"documents": "file:///etc/passwd"})", nullptr},
                                {"{}", "http://u:s3cret@127.0.0.1/"},
                                {R"({"documents": "http://a b/"})", nullptr}};
    for (const auto& [text, variable] : refused) {
        config = services::ParseServicesConfig(text, variable);
        EXPECT_FALSE(config.documents) << text;
        EXPECT_FALSE(config.documentsError.empty()) << text;
    }
    EXPECT_FALSE(services::ParseServicesConfig("{}", nullptr).documents);
    EXPECT_FALSE(services::ParseServicesConfig("not json", nullptr).documents);
    EXPECT_TRUE(services::ParseServicesConfig(R"({"remote_config": "file:///x"})", nullptr)
                    .remoteConfigUrl.empty());
    for (const auto& line : h.Log().Lines())
        EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
}

TEST(ServicesFile, NamesAScoreServiceWithoutCredentials) {
    support::Harness h;
    const struct {
        const char* text;
        const char* url;
    } cases[] = {
        {R"({"scores": "https://scores.example.com"})", "https://scores.example.com/"},
        {R"({"scores": "http://127.0.0.1:5985/"})", "http://127.0.0.1:5985/"},
        {R"({"scores": "https://u:s3cret@scores.example.com/"})", ""},
        {R"({"scores": "ftp://scores.example.com/"})", ""},
        {R"({"documents": "http://127.0.0.1:5984/"})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(services::ParseServicesConfig(c.text, nullptr).scoresUrl, c.url) << c.text;
    EXPECT_TRUE(h.Log().Contains("\"scores\" must be an http or https URL without credentials"));
    for (const auto& line : h.Log().Lines())
        EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
}

// The score service's answer is outside input: only a whole, well-typed board is shown.
TEST(VerifiedBoardAnswer, OnlyAWellFormedBoardIsShown) {
    const auto board = ParseVerifiedBoard(
        R"({"top": [{"ID": 7, "Name": "Ada", "Point": 900, "rank": 1},
                    {"ID": 9, "Name": "Bob", "Point": 900, "rank": 1}],
            "own": {"ID": 12, "Name": "Cy", "Point": 5, "rank": 1234}, "total": 50000})");
    ASSERT_TRUE(board.ok);
    ASSERT_EQ(board.top.size(), 2u);
    EXPECT_EQ(board.top[1].name, "Bob");
    ASSERT_TRUE(board.own);
    EXPECT_EQ(board.own->rank, 1234);
    EXPECT_EQ(board.total, 50000);
    EXPECT_TRUE(ParseVerifiedBoard(R"({"top": [], "own": null, "total": 0})").ok);
    for (const char* text :
         {"", "not json", "[]", R"({"top": [], "own": null})", R"({"own": null, "total": 3})",
          R"({"top": [{"ID": 7, "Name": "Ada", "Point": -1, "rank": 1}], "total": 1})",
          R"({"top": [{"ID": 7, "Name": 5, "Point": 1, "rank": 1}], "total": 1})",
          R"({"top": [{"ID": -7, "Name": "A", "Point": 1, "rank": 1}], "total": 1})",
          R"({"top": [], "own": {"ID": 7, "Name": "A", "Point": 1, "rank": 0}, "total": 1})",
          R"({"top": [], "own": {"ID": 7}, "total": 1})"})
        EXPECT_FALSE(ParseVerifiedBoard(text).ok) << text;
}

TEST(VerifiedBoardAnswer, TheRankReadsAmongAllPlayers) {
    const struct {
        std::int64_t rank, total;
        const char* text;
    } cases[] = {{1, 1, "#1 of 1"},
                 {1234, 50000, "#1,234 of 50,000"},
                 {999, 1000, "#999 of 1,000"},
                 {1000000, 12345678, "#1,000,000 of 12,345,678"},
                 // A board a moment behind the rank never reads as a rank beyond the whole.
                 {12, 11, "#12 of 12"}};
    for (const auto& c : cases) EXPECT_EQ(RankOfTotal(c.rank, c.total), c.text);
}

// Keys the game does not know, values of the wrong type and nesting past the bound each get one
// line naming the key; what is usable still applies.
TEST(ServicesFile, OddKeysAndTypesAreNamed) {
    support::Harness h;
    struct Case {
        std::string text;
        std::string line;
    };
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    for (const Case& c :
         {Case{R"({"documnets": "http://127.0.0.1:5984/"})",
               "unknown key \"documnets\" is ignored"},
          Case{R"({"documents": 5984})", "\"documents\" is not a text; it is ignored"},
          Case{R"({"documents_user": ["u"]})", "\"documents_user\" is not a text"},
          Case{R"({"remote_config": {"url": "x"}})", "\"remote_config\" is not a text"},
          Case{R"({"documents": "http://127.0.0.1:5984/", "x": )" + deep + "}",
               "nested deeper than 64 levels"}}) {
        h.Log().Clear();
        const auto config = services::ParseServicesConfig(c.text, nullptr);
        EXPECT_FALSE(config.documents) << c.text;
        int named = 0;
        for (const auto& line : h.Log().Lines())
            named += line.error && line.text.find(c.line) != std::string::npos;
        EXPECT_EQ(named, 1) << c.text;
    }
    h.Log().Clear();
    const auto config = services::ParseServicesConfig(
        R"({"documents": "http://127.0.0.1:5984/", "colour": "blue"})", nullptr);
    EXPECT_TRUE(config.documents);
    EXPECT_EQ(h.Log().Lines().size(), 1u);
}

}  // namespace
}  // namespace tenfold
