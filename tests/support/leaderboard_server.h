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
    /// what to install. Without `rules` the server accepts any document. With a `verifier`
    /// (the game binary) the score service runs beside it, as `make leaderboard-server` has it.
    explicit LeaderboardServer(bool rules = true, const std::string& verifier = {});
    ~LeaderboardServer();
    LeaderboardServer(const LeaderboardServer&) = delete;
    LeaderboardServer& operator=(const LeaderboardServer&) = delete;

    /// "http://127.0.0.1:PORT/".
    const std::string& Url() const { return _url; }
    /// The score service's "http://127.0.0.1:PORT/", when it runs.
    const std::string& ScoresUrl() const { return _scoresUrl; }
    pid_t Pid() const { return _pid; }
    /// Stops it now (SIGTERM, then SIGKILL after 3 s) and waits for it.
    void Stop();

private:
    pid_t _pid = -1;
    int _stdin = -1;
    std::string _url;
    std::string _scoresUrl;
};

/// The score service alone (server/score_service.js) on `port` of this machine, over the
/// database at `database`, verifying with `verifier`; its top ten is never cached. Stopped and
/// started again on the same port, it is the same service to the game.
class ScoreService {
public:
    ScoreService(const std::string& database, const std::string& verifier, int port);
    ~ScoreService();
    ScoreService(const ScoreService&) = delete;
    ScoreService& operator=(const ScoreService&) = delete;

    /// "http://127.0.0.1:PORT/".
    const std::string& Url() const { return _url; }
    /// Stops it now and waits for it.
    void Stop();

private:
    pid_t _pid = -1;
    int _stdin = -1;
    std::string _url;
};

}  // namespace support
