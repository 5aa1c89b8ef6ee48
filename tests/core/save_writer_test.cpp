// Saves written on the writer thread: the latest record wins, a failure is logged as before, a
// scene change waits for the last write, and a kill at any moment leaves a whole record.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "content/bot/bot.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "platform/record_file.h"
#include "save_file_fixture.h"

namespace tenfold {
namespace {

using SaveWriter = SaveFileTest;

TEST_F(SaveWriter, TheLatestRecordIsWrittenAndOlderOnesNotYetBegunAreDropped) {
    GameData g;
    for (int i = 1; i <= 500; ++i) {
        g.keys = i;
        ASSERT_TRUE(BinaryDataStream::SaveLater(g, "puzzledat", /*flushToDisk=*/true));
    }
    BinaryDataStream::WaitForWrites("puzzledat");
    platform::RecordFile& file = platform::GetStorage().Record(SavePath());
    EXPECT_FALSE(file.WritePending());
    EXPECT_LT(file.WritesDone(), 500u);
    const auto back = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->keys, 500);
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(SaveWriter, AFailedWriteOnTheWriterThreadIsLoggedOnce) {
    std::ofstream(dir / "saves") << "not a folder";
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(BinaryDataStream::SaveLater(GameData(), "puzzledat"));
        BinaryDataStream::WaitForWrites("puzzledat");
    }
    EXPECT_TRUE(BinaryDataStream::SaveFailing("puzzledat"));
    EXPECT_EQ(Count("Save file: Error: ", "Not a directory"), 1);
}

// What the player sees of a game: board, tray, score and progress.
std::string GameOf(const GameData& d) {
    std::ostringstream text;
    for (bool cell : d.gridStatus) text << (cell ? '#' : '.');
    for (const auto& name : d.shapeData) text << ' ' << name.value_or("-");
    text << " score=" << d.currentScore << " level=" << d.level;
    return text.str();
}

// The game the bot plays from `seed` as the player sees it at the end of every frame, up to the
// first frame whose score passes `upTo` (the score only grows within a game).
std::set<std::string> FramesOfBotGame(std::uint64_t seed, std::int64_t upTo,
                                      const fs::path& dataDir) {
    GameData fresh;
    fresh.GenerateEmptyGrid();
    fresh.GenerateShapeData();
    std::set<std::string> seen{GameOf(fresh)};
    content::bot::PlayBotGame(seed, 0, dataDir, {.eachFrame = [&] {
                                  const GameData& now = GameManager::CurrentGameData();
                                  seen.insert(GameOf(now));
                                  return now.currentScore <= upTo;
                              }});
    return seen;
}

// The real game, killed at random moments while the bot plays (every move saves): what is left
// is always a whole record, and so is its backup; and the save holds a game as the player saw it
// at the end of a frame (played again here from the same seed), never board, tray, score and
// progress from different moments of one drop.
TEST_F(SaveWriter, AKillAtAnyMomentLeavesAWholeRecord) {
    std::mt19937 random(7);
    const std::string game = std::string(TENFOLD_BIN_DIR) + "/tenfold";
    const fs::path games = dir.string() + "-games.txt";
    int checked = 0, compared = 0;
    for (int round = 0; round < 12; ++round) {
        const std::uint64_t seed = static_cast<std::uint64_t>(round) * 1000 + 1;
        // A run killed before its first save leaves the last round's file, of another game.
        const Bytes before = platform::Storage::ReadFile(SavePath()).value_or(Bytes{});
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::freopen(games.c_str(), "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execl(game.c_str(), game.c_str(), "--headless", "--bot", "--games", "1000", "--seed",
                    std::to_string(seed).c_str(), "--data-dir", dir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
        std::optional<GameData> saved;
        for (const fs::path& file : {SavePath(), fs::path(SavePath().string() + ".bak")}) {
            if (!fs::exists(file)) continue;
            GameData record = GameData::Blank();
            std::string error;
            EXPECT_EQ(
                DecodeGameData(platform::Storage::ReadFile(file).value_or(Bytes{}), record, &error),
                DecodeStatus::Ok)
                << file << " after round " << round << ": " << error;
            if (file == SavePath()) saved = record;
            ++checked;
        }
        if (!saved || platform::Storage::ReadFile(SavePath()).value_or(Bytes{}) == before) continue;
        // The games finished before the kill each printed a line; the save is of the next one,
        // or still the last one's end when the next had not yet begun.
        std::ifstream lines(games);
        const auto finished =
            static_cast<std::uint64_t>(std::count(std::istreambuf_iterator<char>(lines), {}, '\n'));
        const fs::path replay = dir / ("replay" + std::to_string(round));
        bool shown =
            FramesOfBotGame(seed + finished, saved->currentScore, replay).contains(GameOf(*saved));
        if (!shown && finished > 0)
            shown = FramesOfBotGame(seed + finished - 1, saved->currentScore, replay)
                        .contains(GameOf(*saved));
        EXPECT_TRUE(shown) << "round " << round << ": a save no frame showed: " << GameOf(*saved);
        ++compared;
    }
    EXPECT_GT(checked, 12);
    EXPECT_GT(compared, 0);
    fs::remove(games);
}

}  // namespace
}  // namespace tenfold
