/*
 * Checks that ReadScriptFile returns a bounded regular file whole and refuses other entries with
 * an exact message. The entries are real ones, made in a temporary folder that lives as long as
 * the test body.
 */
#include "scripting/script_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tenfold::scripting {
namespace {

namespace fs = std::filesystem;

// The process id keeps parallel runs apart, and the destructor clears the folder even when an
// ASSERT leaves the test early.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("tenfold-script-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(dir); }
    ~Folder() { fs::remove_all(dir); }
};

TEST(ScriptFile, OnlyARegularFileOfBoundedSizeIsRead) {
    Folder f;
    const fs::path good = f.dir / "good.txt";
    std::ofstream(good) << "scene Home\nwait 1\n";
    const fs::path fifo = f.dir / "fifo";
    // Opening a pipe that has no writer normally blocks, so a reader that did not guard against it
    // would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = f.dir / "zero";
    // The link leads to an endless device, so the refusal has to go by the target.
    fs::create_symlink("/dev/zero", zero);
    const fs::path big = f.dir / "big.txt";
    std::ofstream(big).close();
    fs::resize_file(big, kMaxScriptBytes + 1);  // sparse: nothing is written
    const fs::path justRight = f.dir / "right.txt";
    std::ofstream(justRight).close();
    // Exactly the limit is accepted and one byte more is refused, which pins the comparison.
    fs::resize_file(justRight, kMaxScriptBytes);

    struct Case {
        fs::path path;
        const char* error;
    };
    const Case refused[] = {
        {f.dir, "not a regular file"},
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {big, "larger than 16 MiB"},
        {f.dir / "missing", "cannot open: No such file or directory"},
    };
    for (const auto& c : refused) {
        std::string error;
        EXPECT_FALSE(ReadScriptFile(c.path, &error)) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    std::string error;
    EXPECT_EQ(ReadScriptFile(good, &error), "scene Home\nwait 1\n");
    const auto bound = ReadScriptFile(justRight, &error);
    ASSERT_TRUE(bound) << error;
    EXPECT_EQ(bound->size(), kMaxScriptBytes);
}

}  // namespace
}  // namespace tenfold::scripting
