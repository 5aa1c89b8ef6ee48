// Saves written on the writer thread: the latest record wins, a failure is logged as before, a
// scene change waits for the last write, and a kill at any moment leaves a whole record.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "core/binary_data_stream.h"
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

// The real game, killed at random moments while the bot plays (every move saves): what is left
// is always a whole record, and so is its backup.
TEST_F(SaveWriter, AKillAtAnyMomentLeavesAWholeRecord) {
    std::mt19937 random(7);
    const std::string game = std::string(TENFOLD_BIN_DIR) + "/tenfold";
    int checked = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::freopen("/dev/null", "w", stdout);
            ::freopen("/dev/null", "w", stderr);
            ::execl(game.c_str(), game.c_str(), "--headless", "--bot", "--games", "1000", "--seed",
                    std::to_string(round + 1).c_str(), "--data-dir", dir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + random() % 400));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
        for (const fs::path& file : {SavePath(), fs::path(SavePath().string() + ".bak")}) {
            if (!fs::exists(file)) continue;
            GameData record = GameData::Blank();
            std::string error;
            EXPECT_EQ(
                DecodeGameData(platform::Storage::ReadFile(file).value_or(Bytes{}), record, &error),
                DecodeStatus::Ok)
                << file << " after round " << round << ": " << error;
            ++checked;
        }
    }
    EXPECT_GT(checked, 12);
}

}  // namespace
}  // namespace tenfold
