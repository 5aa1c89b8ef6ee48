#pragma once
// The development leaderboard server (PouchDB Server from the project's node packages) run by a
// test on a free loopback port, stopped by its process id when the object goes. Its standard
// input is held too, so a test that dies takes the server with it.

#include <sys/types.h>

#include <string>

namespace support {

class LeaderboardServer {
public:
    /// Starts the server and waits until it has printed its address; a failure throws with
    /// what to install. Without `rules` the server accepts any document.
    explicit LeaderboardServer(bool rules = true);
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// "http://127.0.0.1:PORT/".
    const std::string& Url() const { return _url; }
    pid_t Pid() const { return _pid; }
    /// Stops it now (SIGTERM, then SIGKILL after 3 s) and waits for it.
    void Stop();

private:
    pid_t _pid = -1;
    int _stdin = -1;
    std::string _url;
};

}  // namespace support
