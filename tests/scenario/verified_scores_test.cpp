// The leaderboard on a score service, as shipped: the real scenes, the real HTTP client and the
// real service verifying with the real game binary. A game is dealt from the service's seed,
// played to its end by the bot, posted with the player's name and shown with the player's rank;
// a post the service cannot take now is kept and sent again, and its failure shows as one.

#include "online/verified_scores.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "content/bot/bot.h"
#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "engine/text.h"
#include "online/fire_base_init.h"
#include "platform/platform.h"
#include "services/desktop/local_services.h"
#include "services/services.h"
#include "tests/support/harness.h"
#include "tests/support/leaderboard_server.h"

namespace tenfold::testing {
namespace {

namespace fs = std::filesystem;

const std::string kPopup = "Canvas/Leaderboard/LeaderboardDialog/LeaderboardPopup";
const std::string kVerifier = std::string(TENFOLD_BIN_DIR) + "/tenfold";

int FreePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
    close(s);
    return ntohs(address.sin_port);
}

GameData Named(const std::string& name) {
    GameData record;
    record.isTutorialDone = true;
    record.userName = name;
    record.GenerateEmptyGrid();
    record.GenerateShapeData();
    return record;
}

// One run of the game on a data folder kept between runs, its services reading its
// services.json and answering on the engine's queue.
class GameRun {
public:
    GameRun(const fs::path& folder, const GameData& record, const std::string& scene = "Home")
        : _folder(folder) {
        FireBaseInit::firebaseReady = false;
        fs::copy(folder, h.DataDir(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        EXPECT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        services::Current().hosted = std::make_unique<services::LocalServices>(
            services::LocalServicesSettings{true, h.DataDir(), 0},
            [this](std::function<void()> work) { h.Engine().Post(std::move(work)); });
        EXPECT_TRUE(h.Boot(scene));
        h.Step();
    }
    ~GameRun() {
        services::GetHttp().WaitIdle();
        services::Current().hosted.reset();
        services::Current().hosted = std::make_unique<services::LocalServices>(
            services::LocalServicesSettings{false, h.DataDir(), 0}, nullptr);
        fs::remove_all(_folder);
        fs::copy(h.DataDir(), _folder, fs::copy_options::recursive);
    }

    template <class F>
    bool StepUntil(F done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    VerifiedScores& Scores() {
        auto* scores = VerifiedScores::Instance(h.Engine());
        EXPECT_NE(scores, nullptr);
        return *scores;
    }
    void OpenLeaderboard() {
        h.Tap(h.CentreOf(h.Get("Canvas/LeaderboardButton")));
        ASSERT_TRUE(Shown(kPopup));
        ASSERT_TRUE(StepUntil([this] { return !Shown(kPopup + "/Loading"); }));
    }
    std::string Text(const std::string& path) {
        return h.Get(kPopup + "/" + path).GetComponent<engine::Text>()->text;
    }
    bool Shown(const std::string& path) { return h.Get(path).ActiveInHierarchy(); }

    support::Harness h{content::RegisterScenes};

private:
    fs::path _folder;
};

class VerifiedScoresTest : public ::testing::Test {
protected:
    VerifiedScoresTest() {
        static int made = 0;
        folder = fs::temp_directory_path() /
                 ("tenfold-verified-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        fs::create_directories(folder);
        service.emplace(database.Url(), kVerifier, port);
        std::ofstream(folder / "services.json") << R"({"scores": ")" << service->Url() << "\"}";
        config = folder.string() + "-config";
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    }
    ~VerifiedScoresTest() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(folder);
    }

    // A first start: the install's identity and the next game's seed, before any game.
    void FirstStart() {
        GameRun run(folder, Named("Verity"));
        ASSERT_TRUE(run.StepUntil([&] { return run.Scores().HasSeed(); }));
        EXPECT_NE(run.Scores().PlayerId(), 0u);
    }
    // The bot plays a game to its end on the real Game scene over the same folder, as the
    // player would: dealt from the seed on hand.
    // With maxMoves the app is quit after that many moves; with resume the next start plays on
    // the game it left.
    content::bot::BotGame BotGame(int maxMoves = 0, bool resume = false) {
        // The game's own services, reading services.json in the folder as a start does.
        services::Current().hosted = std::make_unique<services::LocalServices>(
            services::LocalServicesSettings{true, folder, 0},
            [](std::function<void()> task) { task(); });
        const auto game = content::bot::PlayBotGame(99, maxMoves, folder, {.resume = resume});
        services::GetHttp().WaitIdle();
        services::Current().hosted.reset();
        services::Current().hosted = std::make_unique<services::LocalServices>(
            services::LocalServicesSettings{false, folder, 0}, nullptr);
        return game;
    }
    std::string Pending() {
        std::ifstream file(folder / VerifiedScores::kPendingFile);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    support::LeaderboardServer database{true};
    int port = FreePort();
    std::optional<support::ScoreService> service;
    fs::path folder;
    std::string config;
};

TEST_F(VerifiedScoresTest, AGameDealtFromTheServicesSeedIsPostedAndShownWithItsRank) {
    FirstStart();
    const auto game = BotGame();
    ASSERT_TRUE(game.gameOver);
    ASSERT_GT(game.score, 0);
    // Ended, it waits to be posted with the name.
    EXPECT_NE(Pending().find("\"score\":" + std::to_string(game.score)), std::string::npos);
    GameRun run(folder, Named("Verity"));
    run.OpenLeaderboard();
    EXPECT_FALSE(run.Shown(kPopup + "/LoadError"));
    ASSERT_TRUE(run.Shown(kPopup + "/CurrentUserRank/VerifiedRank"));
    // The service replayed the log from its own seed and reached the same score.
    EXPECT_EQ(run.Text("CurrentUserRank/VerifiedRank/Rank"), "#1 of 1");
    EXPECT_EQ(run.Text("CurrentUserRank/VerifiedRank/Name"), "Verity");
    EXPECT_EQ(run.Text("CurrentUserRank/VerifiedRank/Point"), std::to_string(game.score));
    EXPECT_EQ(run.Text("Podium/Top1/Name"), "Verity");
    EXPECT_EQ(run.Text("Podium/Top1/Score"), std::to_string(game.score));
    EXPECT_FALSE(run.Shown(kPopup + "/PendingNote"));
    EXPECT_EQ(run.Scores().PendingCount(), 0u);
}

TEST_F(VerifiedScoresTest, APostTheServiceCannotTakeIsKeptShownAsWaitingAndSentLater) {
    FirstStart();
    const auto game = BotGame();
    ASSERT_TRUE(game.gameOver);
    service->Stop();
    {
        // The service is down: the board says it could not be loaded, never an empty success,
        // and the game stays kept.
        GameRun run(folder, Named("Verity"));
        run.OpenLeaderboard();
        EXPECT_TRUE(run.Shown(kPopup + "/LoadError"));
        EXPECT_FALSE(run.Shown(kPopup + "/CurrentUserRank/VerifiedRank"));
        EXPECT_EQ(run.Scores().PendingCount(), 1u);
        EXPECT_TRUE(run.h.Log().Contains("it is kept and sent again later"));
    }
    EXPECT_NE(Pending().find("\"score\":" + std::to_string(game.score)), std::string::npos);
    service.emplace(database.Url(), kVerifier, port);
    {
        GameRun run(folder, Named("Verity"));
        run.OpenLeaderboard();
        EXPECT_FALSE(run.Shown(kPopup + "/LoadError"));
        EXPECT_EQ(run.Text("CurrentUserRank/VerifiedRank/Rank"), "#1 of 1");
        EXPECT_EQ(run.Text("CurrentUserRank/VerifiedRank/Point"), std::to_string(game.score));
        EXPECT_EQ(run.Scores().PendingCount(), 0u);
    }
    EXPECT_EQ(Pending().find("\"score\":" + std::to_string(game.score)), std::string::npos);
}

// A game left by quitting the app in its middle goes on being recorded when the next start
// resumes it, and is posted whole at its end.
TEST_F(VerifiedScoresTest, AGameLeftInItsMiddleAndResumedIsPostedWhole) {
    FirstStart();
    const auto first = BotGame(30);
    ASSERT_FALSE(first.gameOver);
    ASSERT_TRUE(fs::exists(folder / VerifiedScores::kRunningFile));
    const auto rest = BotGame(0, true);
    ASSERT_TRUE(rest.gameOver);
    ASSERT_GT(rest.score, 0);
    const std::int64_t score = first.score + rest.score;
    EXPECT_NE(Pending().find("\"score\":" + std::to_string(score)), std::string::npos) << Pending();
    GameRun run(folder, Named("Verity"));
    run.OpenLeaderboard();
    // The service replayed the whole game, both stays, to its score.
    EXPECT_EQ(run.Text("CurrentUserRank/VerifiedRank/Point"), std::to_string(score));
    EXPECT_EQ(run.Scores().PendingCount(), 0u);
}

// A running log that is damaged or was written with another game is dropped: the resumed game
// is played on and simply not posted.
TEST_F(VerifiedScoresTest, ARunningLogThatDoesNotBelongToTheResumedGameIsDropped) {
    using nlohmann::json;
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](std::string& text) { text.resize(text.size() / 2); }},
        {"another score",
         [](std::string& text) {
             json file = json::parse(text);
             file["log"]["score"] = file["log"]["score"].get<std::int64_t>() + 1;
             text = file.dump();
         }},
        {"another board",
         [](std::string& text) {
             json file = json::parse(text);
             std::string cells = file["board"]["cells"];
             cells[0] = cells[0] == '1' ? '0' : '1';
             file["board"]["cells"] = cells;
             text = file.dump();
         }},
    };
    FirstStart();
    for (const Case& c : cases) {
        ASSERT_FALSE(BotGame(20).gameOver) << c.name;
        const fs::path running = folder / VerifiedScores::kRunningFile;
        ASSERT_TRUE(fs::exists(running)) << c.name;
        std::string text;
        {
            std::ifstream in(running, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(text);
        std::ofstream(running, std::ios::binary | std::ios::trunc) << text;
        fs::remove(folder / "bot.log");
        ASSERT_TRUE(BotGame(0, true).gameOver) << c.name;
        EXPECT_EQ(Pending().find("\"seed\""), std::string::npos) << c.name << ": " << Pending();
        EXPECT_FALSE(fs::exists(running)) << c.name;
        std::ifstream log(folder / "bot.log");
        const std::string lines(std::istreambuf_iterator<char>(log), {});
        EXPECT_NE(lines.find("the log of the game resumed cannot be used"), std::string::npos)
            << c.name;
    }
}

}  // namespace
}  // namespace tenfold::testing
