/*
 * Starts node scripts as child processes for tests and hands back the addresses they print. Each
 * constructor builds an argument list and the banners to wait for, lets SpawnNode collect the
 * child's output until those banners appear, then cuts its URLs out of that output. An object
 * holds the child's pid and the write end of its standard input; StopProcess gives up both,
 * whether it is reached from Stop, a destructor or a failed constructor.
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
#include <vector>

extern char** environ;

namespace support {
namespace {

constexpr const char* kBanner = "Leaderboard server at ";
constexpr const char* kScoresBanner = "Score service at ";

std::string AddressAfter(const std::string& text, const std::string& banner) {
    const auto at = text.find(banner);
    if (at == std::string::npos) return {};
    std::string rest = text.substr(at + banner.size());
    const auto end = rest.find_first_of("\r\n");
    return end == std::string::npos ? std::string() : rest.substr(0, end);
}

// Runs `node server/SCRIPT ARGS...` holding its standard input, and waits until its output shows
// every banner with an address after it; the output read so far, or a throw.
std::string SpawnNode(const std::string& script, const std::vector<std::string>& args,
                      const std::vector<std::string>& banners, pid_t& pid, int& stdinFd) {
    const std::filesystem::path source = TENFOLD_SOURCE_DIR;
    if (!std::filesystem::exists(source / "node_modules" / "express-pouchdb"))
        throw std::runtime_error("the node packages are missing: run `make deps` (npm ci)");
    // Close-on-exec keeps the original pipe ends out of the child; the copies made by dup2 as 0
    // and 1 stay open there. If the child inherited in[1], its standard input would never reach
    // end of file when the test dies.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string path = (source / "server" / script).string();
    // The array only borrows its characters, so `path` and `args` must stay alive and unchanged
    // until posix_spawnp has returned.
    std::vector<const char*> argv = {"node", path.c_str()};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back("--stdin-watch");
    argv.push_back(nullptr);
    const int rc =
        posix_spawnp(&pid, "node", &actions, nullptr, const_cast<char**>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. While it still held out[1], a child that exited early
    // would not show up as end of file in the read loop.
    close(in[0]);
    close(out[1]);
    stdinFd = in[1];
    if (rc != 0) {
        close(out[0]);
        close(stdinFd);
        // Both handles go back to -1 so that the Stop in the constructor's catch block does not
        // close the descriptor a second time.
        stdinFd = -1;
        pid = -1;
        throw std::runtime_error("cannot run node: install nodejs (make deps does)");
    }
    // The addresses come first; a slow machine gets 30 s.
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto started = [&] {
        for (const std::string& banner : banners)
            if (AddressAfter(output, banner).empty()) return false;
        return true;
    };
    // Each poll waits at most 200 ms, so the deadline is checked even while the child prints
    // nothing. End of file leaves the loop early, and the check after it decides between success
    // and a throw.
    while (!started() && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    if (!started()) throw std::runtime_error(script + " did not start: " + output);
    return output;
}

// Closes the input, asks with SIGTERM, then polls 300 times at 10 ms, about 3 s, before SIGKILL
// and a blocking wait that reaps the child. Both handles end at -1, so Stop followed by the
// destructor does the work once.
void StopProcess(pid_t& pid, int& stdinFd) {
    if (stdinFd >= 0) close(stdinFd);
    stdinFd = -1;
    // kill() with -1 would signal every process the user may signal, so an unset pid must not get
    // past here.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace

LeaderboardServer::LeaderboardServer(bool rules, const std::string& verifier) {
    std::vector<std::string> args = {"--port", "0"};
    std::vector<std::string> banners = {kBanner};
    if (!verifier.empty()) {
        args.insert(args.end(), {"--scores-port", "0", "--verifier", verifier});
        banners.push_back(kScoresBanner);
    }
    if (!rules) args.push_back("--no-rules");
    std::string output;
    try {
        output = SpawnNode("leaderboard_server.js", args, banners, _pid, _stdin);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so a child that
        // started but never printed its banner has to be stopped here.
        Stop();
        throw;
    }
    _url = AddressAfter(output, kBanner);
    // Stays empty when the output holds no score banner.
    _scoresUrl = AddressAfter(output, kScoresBanner);
}

ScoreService::ScoreService(const std::string& database, const std::string& verifier, int port) {
    std::string output;
    try {
        output = SpawnNode(
            "score_service.js",
            {"--port", std::to_string(port), "--database", database, "--verifier", verifier,
             "--cache-ms", "0", "--address-limit", "100000", "--identity-limit", "1000"},
            {kScoresBanner}, _pid, _stdin);
    } catch (...) {
        Stop();
        throw;
    }
    _url = AddressAfter(output, kScoresBanner);
}

ScoreService::~ScoreService() {
    Stop();
}

void ScoreService::Stop() {
    StopProcess(_pid, _stdin);
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

void LeaderboardServer::Stop() {
    StopProcess(_pid, _stdin);
}

}  // namespace support
