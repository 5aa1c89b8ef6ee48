/*
 * Runs the Node leaderboard script as a child process and learns its address from what it prints.
 * The constructor wires two pipes to the child's standard input and output, then reads until a
 * full line arrives and cuts the URL out of it. The write end of the input pipe stays open in
 * _stdin for as long as the server should live. Stop gives up that pipe, signals the process and
 * reaps it; the destructor and the failed-start path both go through it.
 */
#include "tests/support/leaderboard_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace support {
namespace {

constexpr const char* kBanner = "Leaderboard server at ";

}  // namespace

LeaderboardServer::LeaderboardServer(bool rules) {
    const std::filesystem::path source = TENFOLD_SOURCE_DIR;
    if (!std::filesystem::exists(source / "node_modules" / "express-pouchdb"))
        throw std::runtime_error("the node packages are missing: run `make deps` (npm ci)");
    int in[2], out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child, while the dup2 copies on 0 and
    // 1 survive the exec. A child holding its own copy of in[1] would never see its input end.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string script = (source / "server" / "leaderboard_server.js").string();
    // With rules on, the null in the sixth slot ends the argument list early, so --no-rules is
    // passed just when rules is false.
    const char* argv[] = {"node", script.c_str(),  "--port",
                          "0",    "--stdin-watch", rules ? nullptr : "--no-rules",
                          nullptr};
    const int rc =
        posix_spawnp(&_pid, "node", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends; with out[1] still open here, read could not report end of
    // file when the child exits.
    close(in[0]);
    close(out[1]);
    _stdin = in[1];
    if (rc != 0) {
        close(out[0]);
        close(_stdin);
        _pid = -1;
        throw std::runtime_error("cannot run node: install nodejs (make deps does)");
    }
    // The first line names the address; a slow machine gets 30 s.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Waiting in slices of 200 ms lets the loop check the deadline again while the child is
        // silent.
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const auto at = line.find(kBanner);
    if (at == std::string::npos) {
        Stop();
        throw std::runtime_error("the leaderboard server did not start: " + line);
    }
    // The banner is 22 characters, so a banner at index 0 puts the address at index 22, up to the
    // line end.
    _url = line.substr(at + std::string(kBanner).size());
    _url = _url.substr(0, _url.find_first_of("\r\n"));
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

// Resetting both fields to -1 makes a second call harmless, such as the destructor's after an
// explicit Stop.
void LeaderboardServer::Stop() {
    if (_stdin >= 0) close(_stdin);
    _stdin = -1;
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    int status = 0;
    // 300 tries 10 ms apart give about 3 s; a successful waitpid also reaps the child.
    for (int i = 0; i < 300; ++i) {
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(_pid, SIGKILL);
    waitpid(_pid, &status, 0);
    _pid = -1;
}

}  // namespace support
