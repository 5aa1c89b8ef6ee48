#pragma once
// The game's side of the score service that services.json names under "scores": the install's
// identity (its token kept in the encrypted prefs), a seed issued by the service for each game,
// that game's move log posted at its end, and the verified board read back. A game that starts
// without a seed on hand is played on its own seed and not posted; a post that fails is kept in
// the data folder and sent again later. Kept across scene loads, so a trip home keeps the game.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/move_log_recorder.h"
#include "engine/component.h"
#include "engine/event.h"
#include "platform/random.h"
#include "services/http_client.h"
#include "session/move_log.h"

namespace engine {
class Engine;
}

namespace tenfold {

/// One entry of the verified board.
struct VerifiedEntry {
    std::uint64_t id = 0;
    std::string name;
    std::int64_t point = 0;
    std::int64_t rank = 0;  // 1 for the best
};

/// The board as the service answered it.
struct VerifiedBoard {
    bool ok = false;
    std::vector<VerifiedEntry> top;    // best first, at most ten
    std::optional<VerifiedEntry> own;  // none before the player's first verified score
    std::int64_t total = 0;            // players on the board
};

/// "#1,234 of 50,000".
std::string RankOfTotal(std::int64_t rank, std::int64_t total);
/// The board from GET /top's answer; not ok when the text is not that answer.
VerifiedBoard ParseVerifiedBoard(const std::string& text);

class VerifiedScores final : public engine::Component {
public:
    static constexpr const char* kHolderName = "VerifiedScores";
    /// The data folder's file of games waiting to be posted.
    static constexpr const char* kPendingFile = "verified_scores.json";
    /// The data folder's file of the game being recorded, written with each save of the record
    /// so that a game left by quitting the app goes on being recorded when it is resumed.
    static constexpr const char* kRunningFile = "verified_game.json";
    /// Games kept waiting at most; beyond it the lowest score goes.
    static constexpr std::size_t kMaxPending = 16;

    /// Raised with every board read.
    engine::Event<const VerifiedBoard&> OnBoard;

    /// The service's address from services.json, or empty: the leaderboard keeps its documents.
    static std::string ServiceUrl();
    /// The live one, made (and kept across loads) on first use; null when no service is named.
    static VerifiedScores* Instance(engine::Engine& engine);

    /// Loads the identity, the seed on hand and the waiting games; asks for what is missing.
    void Awake() override;
    /// Hands the service's answers to the game, on the main thread.
    void Update(float dt) override;
    void OnDestroy() override;

    /// A fresh game is about to be dealt: deals it from the service's seed and records it.
    /// False when no seed is on hand: the game is played on and not posted.
    bool BeginGame();
    /// A game in progress was read from the save: its log goes on from the running file when
    /// the file belongs to it; otherwise the game is not posted.
    void ResumeGame();
    /// The game being recorded is shown again (back from home): the deal goes on from the
    /// state of the last save, as after a new start.
    void ReopenGame();
    /// The posts waiting, then the board; OnBoard gets it.
    void ReadBoard();
    /// Posts the games waiting (those of a player with a name).
    void PostPending();
    /// Games waiting to be posted.
    std::size_t PendingCount() const { return _pending.size(); }
    /// Whether a game is being recorded for posting.
    bool Recording() const { return _recorder.has_value(); }
    /// Whether a seed for the next game is on hand.
    bool HasSeed() const { return _seed.has_value(); }
    /// The player's id on the service; 0 before it has answered.
    std::uint64_t PlayerId() const { return _id; }

private:
    using Answer = std::function<void(services::HttpClient::Response)>;
    struct Mailbox {
        std::mutex mutex;
        std::deque<std::function<void()>> work;
    };
    void Call(std::string method, std::string path, std::string body, std::size_t maxBytes,
              Answer done);
    void AskIdentity();
    void AskSeed();
    void GameEnded();
    void GameFinal();
    void PostNext();
    void ReadTop();
    void Keep(const session::MoveLog& log);
    void LoadPending();
    void SavePending();
    void ForgetIdentity();
    void WriteRunning();
    void DropRunning();

    std::string _url;
    std::string _token;  // the install's secret: never logged
    std::uint64_t _id = 0;
    std::optional<std::uint64_t> _seed;
    std::optional<session::MoveLogRecorder> _recorder;
    std::uint64_t _recordingSeed = 0;
    std::optional<platform::SeededRandom::State> _dealerAtWrite;
    std::vector<std::string> _pending;  // move logs as JSON text, oldest first
    bool _askingIdentity = false;
    bool _askingSeed = false;
    bool _posting = false;
    bool _boardWanted = false;
    std::shared_ptr<Mailbox> _mailbox = std::make_shared<Mailbox>();
    engine::Subscriptions _listen;
};

/// In the Game scene ahead of the board: a fresh game is dealt from the service's seed.
class VerifiedGame final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions _listen;
};

}  // namespace tenfold
