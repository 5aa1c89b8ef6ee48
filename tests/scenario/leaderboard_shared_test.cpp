// Players on different machines share one board: data folders of their own, the real Home scene,
// the leaderboard on the development server that services.json names, or the embedded SQLite
// store when nothing is named (there the players take turns on one machine).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "engine/text.h"
#include "online/user_data.h"
#include "services/desktop/local_services.h"
#include "services/services.h"
#include "tests/scenario/leaderboard_support.h"
#include "tests/support/harness.h"
#include "tests/support/leaderboard_server.h"

namespace tenfold::testing {
namespace {

namespace fs = std::filesystem;

// Plays short visits to the leaderboard one after another and checks that what one player stored
// shows up, ranked, for the next. A Session brings a player's folder into a fresh harness, boots
// Home, and hands the folder back when it ends, so a later Session on that folder carries on from
// there. Store callbacks are posted to the engine, so the helpers step frames until an answer
// arrives. Sessions must not overlap, because they install themselves in the process-wide
// services::Current().
const std::string kPopup = "Canvas/Leaderboard/LeaderboardDialog/LeaderboardPopup";

// One run of the game on a data folder kept between runs.
class Session {
public:
    Session(const fs::path& folder, const GameData& record) : _folder(folder) {
        // The copy comes before the services are created on this directory, so services.json and
        // any database from the previous session are already in place.
        fs::copy(folder, h.DataDir(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Saved after the copy, so the identity and best score given to this Session win over a
        // record the folder brought along.
        EXPECT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        services::Current().hosted = std::make_unique<services::LocalServices>(
            services::LocalServicesSettings{true, h.DataDir(), 0},
            [this](std::function<void()> work) { h.Engine().Post(std::move(work)); });
        EXPECT_TRUE(h.Boot("Home"));
        h.Step();
    }
    ~Session() {
        // The services finish their queue into the engine while it still runs.
        services::Current().hosted.reset();
        // Switched-off services take the place of the real ones because the harness, a member, is
        // destroyed only after this body and hosted should not be null until then.
        services::Current().hosted = std::make_unique<services::LocalServices>(
            services::LocalServicesSettings{false, h.DataDir(), 0}, nullptr);
        // The folder is emptied first, so a file that disappeared during the session does not
        // survive from the older copy.
        fs::remove_all(_folder);
        fs::copy(h.DataDir(), _folder, fs::copy_options::recursive);
    }

    // Steps frames until `done` holds, for at most 5000 rounds. The sleep gives the store real
    // time to work, which stepping alone would not. The final call also counts a condition met by
    // the very last step.
    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Taps the Home scene's leaderboard button and waits for the whole board.
    void OpenLeaderboard() {
        h.Tap(h.CentreOf(h.Get("Canvas/LeaderboardButton")));
        ASSERT_TRUE(Shown(kPopup));
        ASSERT_TRUE(StepUntil([this] { return !Shown(kPopup + "/Loading"); }));
        // Called only for its wait; the returned documents are dropped.
        Stored();  // queued behind the read, the write and the trim
    }
    /// What the database holds now (after every operation queued before).
    std::vector<UserData> Stored() {
        std::vector<UserData> users;
        bool done = false;
        services::GetHosted().GetDocuments().Query(
            "UserData_Sheets", {}, [&](services::DocumentsResult r) {
                // A failed query still sets `done`, so it is reported with its error instead of as
                // a time-out.
                EXPECT_TRUE(r.ok) << r.error;
                for (const auto& d : r.documents) users.push_back(UserData::FromDocument(d));
                done = true;
            });
        EXPECT_TRUE(StepUntil([&] { return done; }));
        return users;
    }
    /// Writes documents as other clients would.
    void Seed(const std::vector<UserData>& users) {
        std::size_t written = 0;
        for (const auto& u : users)
            services::GetHosted().GetDocuments().Set("UserData_Sheets", u.ToDocument(),
                                                     [&](services::WriteResult r) {
                                                         EXPECT_TRUE(r.ok) << r.error;
                                                         // Failed writes are counted too, so the wait below
                                                         // ends and the error is what gets reported. An empty
                                                         // list ends it at once.
                                                         ++written;
                                                     });
        EXPECT_TRUE(StepUntil([&] { return written == users.size(); }));
    }
    // The path is relative to the popup, while Shown takes a full path so that it can also ask
    // about the popup itself.
    std::string Text(const std::string& path) {
        return h.Get(kPopup + "/" + path).GetComponent<engine::Text>()->text;
    }
    bool Shown(const std::string& path) { return h.Get(path).ActiveInHierarchy(); }
    // Rank and name without the score, as in "4 three".
    std::vector<std::string> Rows() { return LeaderboardRows(h, kPopup, false); }

    support::Harness h{content::RegisterScenes};

private:
    fs::path _folder;
};

GameData Player(std::uint64_t id, std::string name, std::int64_t best) {
    GameData record;
    record.isTutorialDone = true;
    record.userId = id;
    record.userName = std::move(name);
    record.highScore = best;
    return record;
}

std::string Numbered(std::uint64_t i) {
    std::string name = "p";
    name += std::to_string(i);
    return name;
}

// Sorted by id, so comparisons check which documents remain and not the order the store returns
// them in.
std::vector<std::uint64_t> Ids(const std::vector<UserData>& users) {
    std::vector<std::uint64_t> ids;
    for (const auto& u : users) ids.push_back(u.ID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

class SharedBoard : public ::testing::TestWithParam<bool> {
protected:
    SharedBoard() {
        if (GetParam()) server.emplace();
        static int made = 0;
        // The process id separates parallel test runs, and the counter separates the fixtures
        // within one process.
        root = fs::temp_directory_path() /
               ("tenfold-shared-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        alice = root / "alice";
        // Without a server each machine has its own board: the players take turns on one.
        bruno = GetParam() ? root / "bruno" : alice;
        // With a single shared folder the loop visits it twice, which create_directories accepts.
        for (const auto& dir : {alice, bruno}) {
            fs::create_directories(dir);
            if (server)
                std::ofstream(dir / "services.json")
                    << R"({"documents": ")" << server->Url() << R"("})";
        }
    }
    ~SharedBoard() override { fs::remove_all(root); }

    // Empty in the Sqlite variant. Otherwise it outlives the sessions of a test, so their
    // documents stay on it between visits.
    std::optional<support::LeaderboardServer> server;
    fs::path root, alice, bruno;
};

// Each block ends its Session before the next begins, which copies the folder back. Alice's 500
// leads while she is alone, then drops to second behind Bruno's 800, and her second visit must
// show that.
TEST_P(SharedBoard, EachPlayerSeesTheOtherInPlace) {
    {
        Session a(alice, Player(1001, "Alice", 500));
        a.OpenLeaderboard();
        EXPECT_EQ(a.Text("Podium/Top1/Name"), "Alice");
    }
    {
        Session b(bruno, Player(2002, "Bruno", 800));
        b.OpenLeaderboard();
        EXPECT_EQ(b.Text("Podium/Top1/Name"), "Bruno");
        EXPECT_EQ(b.Text("Podium/Top2/Name"), "Alice");
        EXPECT_EQ(b.Text("Podium/Top2/Score"), "500");
        EXPECT_EQ(b.Text("CurrentUserRank/HaveRank/Index"), "1");
    }
    {
        Session a(alice, Player(1001, "Alice", 500));
        a.OpenLeaderboard();
        EXPECT_EQ(a.Text("Podium/Top1/Name"), "Bruno");
        EXPECT_EQ(a.Text("Podium/Top1/Score"), "800");
        EXPECT_EQ(a.Text("Podium/Top2/Name"), "Alice");
        EXPECT_EQ(a.Text("CurrentUserRank/HaveRank/Index"), "2");
        EXPECT_EQ(Ids(a.Stored()), (std::vector<std::uint64_t>{1001, 2002}));
    }
}

TEST_P(SharedBoard, FifteenTrimToTenAndTheTwelfthDeletesOwnDocument) {
    {
        // 150 comes after 1000, 900 and 800, hence rank 4.
        Session b(bruno, Player(2002, "Bruno", 150));
        b.Seed({{1, "one", 1000}, {2, "two", 900}, {3, "three", 800}});
        b.OpenLeaderboard();
        EXPECT_EQ(b.Text("CurrentUserRank/HaveRank/Index"), "4");
        EXPECT_EQ(b.Stored().size(), 4u);  // Bruno's own document is written
        // Other clients arrive: eight above Bruno, three below.
        std::vector<UserData> others;
        // Scores run from 760 (id 4) down to 690 (id 11), so with the first three there are eleven
        // players above Bruno's 150.
        for (std::uint64_t i = 4; i <= 11; ++i) others.push_back({i, Numbered(i), 800 - 10 * i});
        // Scores 88, 87 and 86, all below Bruno.
        for (std::uint64_t i = 12; i <= 14; ++i) others.push_back({i, Numbered(i), 100 - i});
        b.Seed(others);
        // Four documents plus eleven. Seeding writes straight to the store, so nothing is trimmed
        // until a board is opened.
        EXPECT_EQ(b.Stored().size(), 15u);
    }
    {
        // Fifteen players, Bruno twelfth: no write, ranks 11 to 15 go, his own among them.
        Session b(bruno, Player(2002, "Bruno", 150));
        b.OpenLeaderboard();
        EXPECT_TRUE(b.Shown(kPopup + "/CurrentUserRank/NoRank"));
        EXPECT_EQ(b.Text("CurrentUserRank/NoRank/Name"), "Bruno");
        EXPECT_EQ(b.Text("CurrentUserRank/NoRank/Point"), "150");
        // Id 11 with 690 is rank 11 and goes too; the last one kept is id 10 with 700.
        EXPECT_EQ(Ids(b.Stored()), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    }
    {
        // 850 fits between 900 and 800, so Alice is third and everyone from "three" down moves one
        // place. Id 9 (710) becomes tenth, and id 10 (700) falls to eleventh and is trimmed.
        Session a(alice, Player(1001, "Alice", 850));
        a.OpenLeaderboard();
        EXPECT_EQ(a.Text("Podium/Top3/Name"), "Alice");
        const auto rows = a.Rows();
        // Ranks 4 to 10, as the podium takes the first three. The assertion also keeps front() and
        // back() off an empty list.
        ASSERT_EQ(rows.size(), 7u);
        EXPECT_EQ(rows.front(), "4 three");
        EXPECT_EQ(rows.back(), "10 p9");
        EXPECT_EQ(Ids(a.Stored()), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1001}));
    }
}

// Runs every SharedBoard test on both stores, with the store's name as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, SharedBoard, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Server" : "Sqlite"; });

}  // namespace
}  // namespace tenfold::testing
