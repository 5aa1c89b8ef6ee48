// The game's log as a player lives with it: the terminal shows only errors when a file keeps
// the rest, files are rotated at a size with the last few kept, analytics too, and the
// script's log holds only what it has not printed yet.

#include "platform/log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "services/desktop/local_services.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

class LogFiles : public ScratchFolderTest {
protected:
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(LogFiles, TheTerminalGetsErrorsAndTheFileEveryLine) {
    fs::create_directories(dir);
    const fs::path file = dir / "game.log";
    struct Case {
        bool withFile;
        std::string stderrText;
    };
    for (const Case& c : {Case{true, "error: Fetch failed\n"},
                          Case{false, "Firebase Init Succes\nerror: Fetch failed\n"}}) {
        ::testing::internal::CaptureStderr();
        {
            StreamLog streamLog(c.withFile ? file.string() : std::string(), true);
            streamLog.Info("Firebase Init Succes");
            streamLog.Error("Fetch failed");
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.stderrText) << c.withFile;
    }
    EXPECT_EQ(Read(file), "Firebase Init Succes\nerror: Fetch failed\n");
}

TEST_F(LogFiles, AFullLogIsRotatedAndTheLastFewKept) {
    fs::create_directories(dir);
    const fs::path file = dir / "game.log";
    const std::string line(99, 'x');  // 100 bytes with its newline
    {
        StreamLog streamLog(file.string(), false, /*maxFileBytes=*/1000);
        for (int i = 0; i < 60; ++i) streamLog.Info(line);
    }
    EXPECT_EQ(fs::file_size(file), 1000u);
    for (int n = 1; n <= kKeptLogFiles; ++n)
        EXPECT_EQ(fs::file_size(file.string() + "." + std::to_string(n)), 1000u) << n;
    EXPECT_FALSE(fs::exists(file.string() + "." + std::to_string(kKeptLogFiles + 1)));
    // A new run over a full file starts a fresh one.
    {
        StreamLog streamLog(file.string(), false, 1000);
        streamLog.Info("next run");
    }
    EXPECT_EQ(Read(file), "next run\n");
}

TEST_F(LogFiles, AnalyticsAreRotatedAtTheirSize) {
    services::LocalServicesSettings settings;
    settings.dataDir = dir;
    settings.inboxPollMilliseconds = 0;
    fs::create_directories(dir);
    services::LocalServices local(settings, [](std::function<void()> task) { task(); });
    WriteText(local.AnalyticsPath(), std::string(kMaxLogFileBytes, '\n'));
    local.GetAnalytics().SetCollectionEnabled(true);
    local.InitializeDefaultApp();
    local.GetAnalytics().LogEvent("number_of_game_over", {});
    EXPECT_EQ(fs::file_size(local.AnalyticsPath().string() + ".1"), kMaxLogFileBytes);
    const std::string fresh = Read(local.AnalyticsPath());
    EXPECT_EQ(fresh.rfind("{\"name\":\"number_of_game_over\"", 0), 0u) << fresh;
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1);
}

TEST(MemoryLogBound, KeepsOnlyWhatWasNotTakenAndAtMostTheBound) {
    MemoryLog memory;
    memory.Info("before");
    memory.KeepOnlyUntaken(3);
    EXPECT_EQ(memory.TakeNew().size(), 1u);
    EXPECT_TRUE(memory.Lines().empty());  // printed lines are not kept
    for (int i = 0; i < 1000; ++i) memory.Info("line " + std::to_string(i));
    EXPECT_EQ(memory.Lines().size(), 3u);
    const auto fresh = memory.TakeNew();
    ASSERT_EQ(fresh.size(), 4u);
    EXPECT_EQ(fresh[0].text, "997 earlier lines dropped");
    EXPECT_EQ(fresh[3].text, "line 999");
    EXPECT_TRUE(memory.TakeNew().empty());
}

}  // namespace
}  // namespace platform
