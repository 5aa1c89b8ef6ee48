// Both programs' command lines as a person meets them: help and version on standard output,
// a wrong flag or verb named, one exit code per kind of failure, and data folders that are a
// file, read-only or not given.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The code stays -1 unless the shell exits normally, so a command that could not be started or a
// shell ended by a signal matches none of the expected codes.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// A missing or unopenable file gives an empty string instead of an error. Callers notice it only
// because the text they look for is then absent.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a scratch folder of its own and a way to run either program in it. A test builds
// its input files there, calls Run, and then compares the Outcome and whatever the program left on
// disk.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate processes
        // out of each other's folders. An id can be used again, so SetUp clears what an earlier
        // run may have left under the same name.
        dir = fs::temp_directory_path() /
              ("tenfold-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The read-only test takes write permission from "ro", and a folder its owner cannot write
        // cannot be emptied, so the permission comes back before the removal. Tests without that
        // folder make this call fail, which the error code absorbs instead of throwing.
        fs::permissions(dir / "ro", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }

    // Runs `command` (program and arguments, shell words) from the binary folder.
    Outcome Run(const std::string& command, const std::string& prefix = "") {
        // The shell splits this line into words, so a prefix has to end in a space to stay apart
        // from the program's path. Reading from /dev/null gives the program an immediate end of
        // input instead of a wait on the terminal. Each run overwrites "out" and "err", so an
        // Outcome holds the text of its own run only.
        const std::string line = prefix + std::string(TENFOLD_BIN_DIR) + "/" + command + " >" +
                                 (dir / "out").string() + " 2>" + (dir / "err").string() +
                                 " </dev/null";
        const int status = std::system(line.c_str());
        Outcome outcome;
        // The status from system() packs the exit code with other bits. Exit code 2, for example,
        // usually arrives as 512, so it has to be unpacked before it is compared.
        if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
        outcome.out = Slurp(dir / "out");
        outcome.err = Slurp(dir / "err");
        return outcome;
    }

    fs::path dir;
};

// One command line with its expected result. The two texts are fragments to be found somewhere in
// the output, not the whole of it.
struct Case {
    const char* command;
    int code;
    const char* out;  // a text standard output shows ("" for none expected)
    const char* err;  // a text standard error shows
};

TEST_F(CommandLine, EachProgramAnswersHelpVersionAndMistakes) {
    // Mistakes in the command line itself expect 2. The last two rows tell apart a path that does
    // not exist, code 1, and one that can be opened but holds no save, code 5. Help appears twice
    // for tenfold-save because a row can check only one fragment per stream.
    static const Case kCases[] = {
        {"tenfold --version", 0, "tenfold 1.", ""},
        {"tenfold --help", 0, "3  the data folder is in use", ""},
        {"tenfold --frobnicate", 2, "", "unknown option --frobnicate"},
        {"tenfold --frames lots", 2, "", "--frames expects a whole number"},
        {"tenfold-save --version", 0, "tenfold-save 1.", ""},
        {"tenfold-save --help", 0, "tenfold-save dump FILE.dat", ""},
        {"tenfold-save --help", 0, "4  the data folder named is a file", ""},
        {"tenfold-save", 2, "", "no command given"},
        {"tenfold-save frob", 2, "", "unknown command frob"},
        {"tenfold-save --frob", 2, "", "unknown option --frob"},
        {"tenfold-save dump", 2, "", "dump expects FILE.dat"},
        {"tenfold-save write a.json b.dat --libary X", 2, "", "unknown option --libary"},
        {"tenfold-save prefs frob", 2, "", "unknown prefs command frob"},
        {"tenfold-save dump /nonexistent/puzzledat.dat", 1, "", "puzzledat.dat"},
        {"tenfold-save dump /proc/self/cmdline", 5, "", "unreadable"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        const Outcome outcome = Run(c.command);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        // An empty fragment is found at position 0 of any text, so it passes whatever was printed.
        // For failures the stricter check below makes sure standard output is really empty.
        EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
        if (c.code != 0) {
            EXPECT_EQ(outcome.out, "") << "a failure writes to standard error only";
        }
    }
}

TEST_F(CommandLine, ADataFolderThatIsAFileHasItsOwnCode) {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the program starts.
    std::ofstream(dir / "file") << "not a folder";
    const Outcome outcome =
        Run("tenfold --headless --bot --moves 1 --data-dir " + (dir / "file").string());
    EXPECT_EQ(outcome.code, 4) << outcome.err;
    EXPECT_NE(outcome.err.find("is a file, not a folder"), std::string::npos) << outcome.err;
}

// A move log of the bot's game verifies to its score; a changed one is refused with the reason.
TEST_F(CommandLine, VerifyReplaysAMoveLogAndSaysWhyItRefuses) {
    const fs::path game = dir / "game";
    const fs::path log = dir / "log.json";
    const Outcome played = Run("tenfold --headless --bot --seed 4 --moves 30 --data-dir " +
                               game.string() + " --move-log " + log.string());
    ASSERT_EQ(played.code, 0) << played.err;
    const std::string text = Slurp(log);
    // The searched text is 8 characters long, so at + 8 is where the number begins. The digit
    // search below starts there too, so the log must write the score directly after the colon,
    // with no space.
    const auto at = text.find("\"score\":");
    ASSERT_NE(at, std::string::npos) << text;
    const long long score = std::stoll(text.substr(at + 8));
    // The trailing space ends the number: without it a score of 12 would also be found in
    // "score=120".
    EXPECT_NE(played.out.find("score=" + std::to_string(score) + " "), std::string::npos);
    const auto digits = text.find_first_not_of("0123456789", at + 8);
    // Copies the log with only the score raised by one, so "score":120, becomes "score":121, while
    // the moves stay the same. The replay then reaches the old score and the claim no longer fits.
    std::ofstream(dir / "more.json") << text.substr(0, at + 8) << score + 1 << text.substr(digits);
    // Holds strings by value, unlike Case, because these commands and messages are put together at
    // run time from paths and the score.
    const struct {
        std::string command;
        int code;
        std::string out, err;
    } cases[] = {
        {"tenfold --verify " + log.string(), 0, "score=" + std::to_string(score) + " ", ""},
        {"tenfold --verify " + (dir / "more.json").string(), 6, "",
         "refused: it claims " + std::to_string(score + 1)},
        {"tenfold --verify " + dir.string(), 5, "", "refused: "},
        {"tenfold --verify " + log.string() + " --data-dir " + game.string(), 2, "",
         "leave out --data-dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Outcome outcome = Run(c.command);
        EXPECT_EQ(outcome.code, c.code) << outcome.err;
        EXPECT_NE(outcome.out.find(c.out), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
    }
}

// Root writes anywhere, so as root the game runs as nobody to meet a folder it cannot write.
TEST_F(CommandLine, AReadOnlyDataFolderPlaysFromMemory) {
    std::string prefix;
    // The prefix changes the user of the game alone. The shell that opens the output files still
    // runs as root, and the game inherits them already open.
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(dir, fs::perms::all);
    }
    const fs::path ro = dir / "ro";
    fs::create_directories(ro);
    std::ofstream(dir / "play.txt") << "scene Game\nwait 0.5\nrecord\n";
    fs::permissions(dir / "play.txt", fs::perms::all);
    // Everyone may list and enter the folder but nobody may write to it, so the game finds a data
    // folder that exists and fails only when it stores something.
    fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
    // The other user must be able to pass through the scratch folder to reach both the script and
    // "ro".
    fs::permissions(dir, fs::perms::all);
    const Outcome outcome = Run("tenfold --headless --script " + (dir / "play.txt").string() +
                                    " --seed 3 --data-dir " + ro.string(),
                                prefix);
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("playing from memory, progress will not be kept"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.out.find("\"isTutorialDone\""), std::string::npos) << outcome.out;
    EXPECT_TRUE(fs::is_empty(ro)) << "nothing was written into the read-only folder";
}

// A screenshot or a headless run without --data-dir leaves the player's folder alone.
TEST_F(CommandLine, RunsWithoutADataFolderNeverTouchThePlayersOne) {
    const fs::path home = dir / "home";
    fs::create_directories(home);
    std::ofstream(dir / "play.txt") << "scene Game\nwait 0.2\n";
    // HOME points at an empty folder, and the XDG variables are blanked so that the tester's own
    // values do not reach the program. Otherwise it could write to a folder this test never looks
    // at.
    const std::string env = "env HOME=" + home.string() + " XDG_DATA_HOME= XDG_CONFIG_HOME= ";
    for (const std::string& command : std::vector<std::string>{
             "tenfold --headless --script " + (dir / "play.txt").string(),
             "tenfold --headless --bot --moves 2 --seed 1",
             "tenfold --screenshot " + (dir / "shot.png").string() + " --scene Game"}) {
        SCOPED_TRACE(command);
        const Outcome outcome = Run(command, env);
        EXPECT_EQ(outcome.code, 0) << outcome.err;
        EXPECT_NE(outcome.err.find("no --data-dir: this run keeps its data in"), std::string::npos)
            << outcome.err;
        EXPECT_TRUE(fs::is_empty(home)) << "the player's data folder was written";
    }
    // The exit code alone would not show that the screenshot run produced its picture.
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(CommandLine, TheLogStartsWithTheVersion) {
    std::ofstream(dir / "play.txt") << "wait 0.1\n";
    const Outcome outcome = Run("tenfold --headless --script " + (dir / "play.txt").string() +
                                " --data-dir " + (dir / "data").string());
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    const std::string log = Slurp(dir / "data" / "tenfold.log");
    // Only the first line is searched, so a version printed further down does not count. With no
    // line break the whole text is taken, and an empty log fails the check.
    const std::string first = log.substr(0, log.find('\n'));
    EXPECT_NE(first.find("Tenfold 1."), std::string::npos) << first;
}

}  // namespace
