// Bounded reads of outside files, writes under a file-size limit, appends that fail, and log
// lines that outside text cannot forge.

#include "platform/storage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>

#include "platform/json_bounded.h"
#include "services/desktop/local_services.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using StorageTest = ScratchFolderTest;

// What is not a regular file, or is above the reader's bound, is refused before it is read:
// quickly, without the memory, and with the reason.
TEST_F(StorageTest, ReadsRefuseWhatIsNotARegularFileOrTooLarge) {
    // make puts the object to be read at the path it is given, and reason is the tail of the
    // expected error message. One loop can then serve both the refused and the readable inputs.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::size_t bound;
        const char* reason;  // empty: read
    };
    // The last two rows stand on either side of one bound: 64 * 1024 is 65536, so 65537 bytes are
    // refused and exactly 65536 are read. The message names the bound in the unit that suits it, 1
    // MB for 1 << 20 and 64 KB for 64 * 1024.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, 1 << 20,
         "is not a regular file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, 1 << 20,
         "is not a regular file"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         1 << 20, "is not a regular file"},
        {"2 GB sparse",
         [](const fs::path& p) {
             // The temporary stream creates the file and closes it at the end of the statement.
             // resize_file needs a file that already exists, and it stretches this one from 1 byte
             // to 2147483648 without writing the gap.
             std::ofstream(p) << "{";
             fs::resize_file(p, 2ull << 30);
         },
         1 << 20, "is larger than 1 MB"},
        {"one byte over", [](const fs::path& p) { std::ofstream(p) << std::string(65537, ' '); },
         64 * 1024, "is larger than 64 KB"},
        {"at the bound", [](const fs::path& p) { std::ofstream(p) << std::string(65536, ' '); },
         64 * 1024, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "input";
        // The cases share one name, and mkfifo or create_symlink would fail on a name already
        // taken. For the link, remove_all deletes the link itself and leaves /dev/zero alone.
        fs::remove_all(path);
        c.make(path);
        std::string error;
        const auto start = std::chrono::steady_clock::now();
        const auto bytes = Storage::ReadFile(path, &error, c.bound);
        // Reading through 2 GB or draining /dev/zero would show up here as time.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        if (*c.reason == '\0') {
            // The assertion stops the test before the next line would dereference an empty result.
            ASSERT_TRUE(bytes) << error;
            EXPECT_EQ(bytes->size(), c.bound);
        } else {
            EXPECT_FALSE(bytes);
            // The whole message is compared, so both the path and the reason have to be there, and
            // nothing else.
            EXPECT_EQ(error, path.string() + " " + c.reason);
        }
    }
}

// Under ulimit -f a write fails like any other (no SIGXFSZ), leaving the old file whole.
TEST_F(StorageTest, AFileSizeLimitFailsTheWriteAndKeepsTheOldFile) {
    const fs::path path = dir / "file";
    // These ten bytes are written before the limit is lowered and are the old file that the
    // failing write has to leave in place.
    ASSERT_TRUE(Storage::WriteFileAtomic(path, std::vector<std::uint8_t>(10, 'a')));
    rlimit normal{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
    // Copying the current limits keeps rlim_max as it was. Only the soft limit drops, so the
    // process may raise it again without extra rights.
    rlimit tiny = normal;
    tiny.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    std::string writeError, appendError;
    // The limit holds for the whole process, including test output sent to a file. The results are
    // therefore kept in variables and checked only after the old limit is back.
    const bool written =
        Storage::WriteFileAtomic(path, std::vector<std::uint8_t>(1000, 'b'), true, &writeError);
    // The file holds 10 bytes and the limit is 100, so 90 of the 1000 bytes fit before the append
    // fails. An append works on the file itself, so those 90 stay and the size checked below is 10
    // + 90 = 100.
    const bool appended = Storage::AppendToFile(path, std::string(1000, 'c'), &appendError);
    ::setrlimit(RLIMIT_FSIZE, &normal);
    EXPECT_FALSE(written);
    EXPECT_FALSE(appended);
    EXPECT_NE(writeError.find("File too large"), std::string::npos) << writeError;
    EXPECT_NE(appendError.find("File too large"), std::string::npos) << appendError;
    EXPECT_EQ(Storage::ReadFile(path)->size(), 100u) << "the append wrote up to the limit";
}

// Analytics on a full disk: one error line for the run of failures, one when it works again.
TEST_F(StorageTest, FailedAnalyticsWritesAreLoggedOncePerRun) {
    services::LocalServicesSettings settings;
    settings.dataDir = dir;
    settings.inboxPollMilliseconds = 0;
    // The runner calls each task at once on the same thread, so the test needs no loop or wait to
    // see a result.
    services::LocalServices local(settings, [](std::function<void()> task) { task(); });
    local.InitializeDefaultApp();
    local.GetAnalytics().SetCollectionEnabled(true);
    // Writes to /dev/full fail with "No space left on device", which gives a full disk without
    // filling one. create_symlink throws if the name is taken, so the analytics file must not
    // exist yet at this point.
    fs::create_symlink("/dev/full", local.AnalyticsPath());
    for (int i = 0; i < 3; ++i) local.GetAnalytics().LogEvent("level_up", {});
    // Three events fail in a row, but only the first failure of the run is logged.
    EXPECT_EQ(Count("Analytics: Error: ", "No space left on device"), 1);
    // This removes the link and not the device, so the next event goes to an ordinary new file.
    fs::remove(local.AnalyticsPath());
    local.GetAnalytics().LogEvent("level_up", {});
    // The recovery line carries the number of events lost in the run, here 3. It is not an error
    // line, so the total below stays at 1.
    EXPECT_EQ(Count("Analytics: writing again after 3 lost events"), 1);
    EXPECT_EQ(ErrorLines(), 1u);
}

TEST(LogText, OutsideTextCannotForgeALineOrPassRawBytes) {
    // The process id keeps test programs that run side by side from sharing a file. Any leftover
    // is removed first, so the lines read back come from this test alone.
    const fs::path file = fs::temp_directory_path() / ("tenfold-log-" + std::to_string(::getpid()));
    fs::remove(file);
    {
        // The inner block ends the log's life before the file is opened for reading, so no line
        // can still be waiting in a buffer.
        StreamLog log(file.string(), /*toStderr=*/false);
        log.Info("title: Hi\nerror: Read file: Error: forged line");
        // The string mixes bytes that are not UTF-8 (ff fe), an escape character (1b), a control
        // character in valid UTF-8 (c2 9b) and a printable accented letter (c3 a9). Being valid
        // UTF-8 is not enough to pass: of these only the letter is kept as it is, and the rest
        // come out as \x and two hex digits.
        log.Info(std::string("bad \xff\xfe bytes \x1b[31m red \xc2\x9b end \xc3\xa9"));
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    fs::remove(file);
    // Comparing the whole vector also checks the line count: two Info calls give two lines,
    // because the line break inside the first text becomes a backslash and an n.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "title: Hi\\nerror: Read file: Error: forged line",
                         "bad \\xff\\xfe bytes \\x1b[31m red \\xc2\\x9b end \xc3\xa9"}));
}

// Nesting counts objects and arrays alike, and 64 levels are the most that pass. The row with
// 30000 brackets would be a heavy load for a parser that recurses once per level.
TEST(BoundedJson, NestingBeyondTheBoundIsRefusedBeforeParsing) {
    struct Case {
        std::string text;
        bool parsed;
        bool endedEarly;
        const char* reason;
    };
    // The first two rows sit on the bound, 64 and 65. Brackets inside a string are text and add no
    // depth, so that row parses. endedEarly tells text that stops too soon, such as an unclosed
    // string or empty input, from text that is wrong where it stands, such as {not json.
    const Case cases[] = {
        {std::string(64, '[') + std::string(64, ']'), true, false, ""},
        {std::string(65, '[') + std::string(65, ']'), false, false, "nested deeper than 64 levels"},
        {"{\"a\":" + std::string(30000, '[') + std::string(30000, ']') + "}", false, false,
         "nested deeper than 64 levels"},
        {"{\"a\": \"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"}", true,
         false, ""},
        {"{\"data\": {\"gift\": \"ke", false, true, "missing closing quote"},
        {"{not json", false, false, "invalid literal"},
        {"", false, true, "unexpected end of input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        // It starts as true, so the rows that expect false pass only if the parser really sets it.
        bool endedEarly = true;
        const auto json = ParseBoundedJson(c.text, &error, &endedEarly);
        EXPECT_EQ(json.has_value(), c.parsed);
        EXPECT_EQ(endedEarly, c.endedEarly);
        // Searching for an empty reason finds it at position 0, so for the rows that parse this
        // line checks nothing.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace platform
