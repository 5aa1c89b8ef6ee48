#pragma once
// The benchmarks that measure the real binary start it as a child process.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

/// The game binary of this build; TENFOLD_BENCH_GAME measures another build instead.
inline std::filesystem::path GameBinary() {
    const char* other = std::getenv("TENFOLD_BENCH_GAME");
    return other ? std::filesystem::path(other)
                 : std::filesystem::path(TENFOLD_BIN_DIR) / "tenfold";
}

/// Starts a program with its output discarded; -1 when it cannot start.
inline pid_t SpawnQuiet(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&quiet);
    return pid;
}

}  // namespace bench
