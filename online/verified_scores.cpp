/*
 * Records games dealt from seeds of the score service, keeps their logs on disk until the service
 * has decided on them, and fetches its board. An identity comes first, then a seed; BeginGame
 * spends the seed, GameEnded stores the log and GameFinal releases it for posting. Requests put
 * their answers in a mailbox that Update empties, so the answer handlers change the shared state
 * from there. Posts go out one at a time, and a wanted board is read after them. VerifiedGame
 * decides at each load whether a game begins, is reopened or is resumed.
 */
#include "online/verified_scores.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "services/services.h"

namespace tenfold {
namespace {

using nlohmann::json;
using Response = services::HttpClient::Response;

// Encrypted prefs: the token is the install's secret on the service named beside it.
constexpr const char* kServiceKey = "SCORE_SERVICE";
constexpr const char* kTokenKey = "SCORE_TOKEN";
// The id and the seed are kept as decimal text; an empty string reads back through Decimal as no
// value.
constexpr const char* kIdKey = "SCORE_ID";
constexpr const char* kSeedKey = "SCORE_SEED";

// A log is at most 1 MB; the service reads a little more for the name.
constexpr std::size_t kMaxPostBytes = session::kMaxMoveLogBytes + 4096;
constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
constexpr std::size_t kMaxPendingFileBytes = VerifiedScores::kMaxPending * kMaxPostBytes;

// The whole text has to be one unsigned number: "", "-1", "12a" and 18446744073709551616, which is
// one too large, all give nothing.
std::optional<std::uint64_t> Decimal(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

// The status is not looked at here, so that Why can read the body of a refusal; callers check it
// themselves.
std::optional<json> JsonOf(const Response& response) {
    if (!response.ok) return std::nullopt;
    auto parsed = platform::ParseBoundedJson(response.body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// What the service says went wrong, for the log; never the request's credentials.
std::string Why(const Response& response) {
    if (!response.ok) return response.error.empty() ? "no answer" : response.error;
    std::string reason = "status " + std::to_string(response.status);
    if (auto body = JsonOf(response)) {
        // A 422 answer with error "bad log" and reason "score" reads "status 422: bad log: score".
        for (const char* key : {"error", "reason"})
            if (body->contains(key) && (*body)[key].is_string())
                reason += ": " + (*body)[key].get<std::string>();
    }
    return platform::EscapeForLog(reason.substr(0, 200));
}

std::optional<VerifiedEntry> EntryOf(const json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("ID");
    const auto name = value.find("Name");
    const auto point = value.find("Point");
    const auto rank = value.find("rank");
    if (id == value.end() || !id->is_number_unsigned() || name == value.end() ||
        !name->is_string() || point == value.end() || !point->is_number_integer() ||
        rank == value.end() || !rank->is_number_integer())
        return std::nullopt;
    VerifiedEntry entry;
    entry.id = id->get<std::uint64_t>();
    entry.name = name->get<std::string>();
    entry.point = point->get<std::int64_t>();
    entry.rank = rank->get<std::int64_t>();
    // A value of 2^63 or more turns negative when read as a signed number, so this test refuses it
    // too.
    if (entry.point < 0 || entry.rank < 1) return std::nullopt;
    return entry;
}

std::optional<session::MoveLog> ParseLog(const std::string& text) {
    std::string why;
    return session::ParseMoveLog(text, &why);
}

// An unreadable log counts as -1, below a score of zero, so Keep drops it first when room runs
// out.
std::int64_t ScoreOf(const std::string& logText) {
    const auto log = ParseLog(logText);
    return log ? log->score : -1;
}

// Fresh means nothing has been dealt or placed yet. A record with shapes already in its tray is a
// game under way even at score 0, because those shapes did not come from a seed set now.
bool IsFreshGame(const GameData& record) {
    return record.isTutorialDone && record.currentScore == 0 &&
           std::none_of(record.gridStatus.begin(), record.gridStatus.end(),
                        [](bool b) { return b; }) &&
           std::none_of(record.shapeData.begin(), record.shapeData.end(),
                        [](const auto& name) { return name.has_value(); });
}

std::string PlayerName() {
    const auto& name = GameManager::CurrentGameData().userName;
    return name ? *name : std::string();
}

}  // namespace

std::string RankOfTotal(std::int64_t rank, std::int64_t total) {
    auto grouped = [](std::int64_t n) {
        const std::string digits = std::to_string(n);
        std::string out;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes in wherever a multiple of three digits remains: for 12345 that is at i
            // = 2, giving "12,345".
            if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
            out += digits[i];
        }
        return out;
    };
    // The total is never shown below the rank: rank 1234 with a total of 1200 reads "#1,234 of
    // 1,234".
    return "#" + grouped(rank) + " of " + grouped(std::max(total, rank));
}

// The ok flag stays false until the last step, while top may already be partly filled, so callers
// must test ok before using the rest.
VerifiedBoard ParseVerifiedBoard(const std::string& text) {
    VerifiedBoard board;
    const auto parsed = platform::ParseBoundedJson(text);
    if (!parsed || !parsed->is_object()) return board;
    const json& answer = *parsed;
    const auto top = answer.find("top");
    const auto total = answer.find("total");
    if (top == answer.end() || !top->is_array() || total == answer.end() ||
        !total->is_number_integer())
        return board;
    for (const json& value : *top) {
        auto entry = EntryOf(value);
        // One malformed entry fails the whole board, as skipping it would shift the places after
        // it. Entries past the tenth are checked as well, though not kept.
        if (!entry) return board;
        if (board.top.size() < 10) board.top.push_back(std::move(*entry));
    }
    if (const auto own = answer.find("own"); own != answer.end() && !own->is_null()) {
        // A missing or null own entry is normal for a player without a score; one that is present
        // but malformed fails the board.
        board.own = EntryOf(*own);
        if (!board.own) return board;
    }
    board.total = std::max<std::int64_t>(0, total->get<std::int64_t>());
    board.ok = true;
    return board;
}

std::string VerifiedScores::ServiceUrl() {
    return services::GetHosted().ScoreServiceUrl();
}

// Finds the one holder by its node name or creates it. The result is null when no service URL is
// configured and no holder exists, so callers have to check it.
VerifiedScores* VerifiedScores::Instance(engine::Engine& engine) {
    if (engine::Node* node = engine.Find(kHolderName))
        if (auto* found = node->GetComponent<VerifiedScores>(); found && !node->IsDestroying())
            return found;
    if (ServiceUrl().empty()) return nullptr;
    engine::Node& root = engine.ActiveScene()->CreateRoot(kHolderName);
    root.DontDestroyOnLoad();
    return &root.AddComponent<VerifiedScores>();
}

void VerifiedScores::Awake() {
    _url = ServiceUrl();
    platform::EncryptedPrefs& prefs = platform::GetEncryptedPrefs();
    // A token is only good on the service that issued it.
    if (prefs.GetString(kServiceKey) == _url) {
        _token = prefs.GetString(kTokenKey);
        _id = Decimal(prefs.GetString(kIdKey)).value_or(0);
        _seed = Decimal(prefs.GetString(kSeedKey));
    }
    // A token and an id are of use only as a pair; if either is missing, both are cleared along
    // with the seed, and a new identity is requested below.
    if (_token.empty() || _id == 0) ForgetIdentity();
    LoadPending();
    _listen.Add(GameEvents::GameOver, [this] { GameEnded(); });
    _listen.Add(GameEvents::OnReviveEnd, [this] { GameFinal(); });
    _listen.Add(GameEvents::OnGameDataWritten, [this] { WriteRunning(); });
    // AskSeed is not needed in the first case, since the answer to AskIdentity calls it.
    if (_token.empty())
        AskIdentity();
    else if (!_seed)
        AskSeed();
    // Without a token this leads to AskIdentity again, where the in-flight flag stops a second
    // request.
    PostPending();
}

void VerifiedScores::OnDestroy() {
    _listen.Clear();
}

void VerifiedScores::Update(float) {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lock(_mailbox->mutex);
        // The jobs are swapped out under the lock and run after it is released. A job can start
        // another request, and an answer posted meanwhile needs the same mutex.
        work.swap(_mailbox->work);
    }
    for (auto& job : work) job();
}

void VerifiedScores::Call(std::string method, std::string path, std::string body,
                          std::size_t maxBytes, Answer done) {
    services::HttpClient::Request request;
    request.method = std::move(method);
    // The path is appended without a separator, so _url has to end with its own slash.
    request.url = _url + path;
    request.body = std::move(body);
    // The token is taken at the moment of sending; it is still empty for the identity request.
    request.bearer = _token;
    request.maxBytes = maxBytes;
    // Answers land in a mailbox this component drains: one that comes after it is gone finds
    // nobody, and nothing runs on the client's thread.
    std::weak_ptr<Mailbox> box = _mailbox;
    services::GetHttp().Send(
        std::move(request),
        [box](std::function<void()> job) {
            if (auto mailbox = box.lock()) {
                std::lock_guard lock(mailbox->mutex);
                mailbox->work.push_back(std::move(job));
            }
        },
        std::move(done));
}

// The seed goes too, because it was issued to this identity. Waiting games are left alone; a
// caller that has to give them up clears them itself.
void VerifiedScores::ForgetIdentity() {
    _token.clear();
    _id = 0;
    _seed.reset();
    platform::EncryptedPrefs& prefs = platform::GetEncryptedPrefs();
    prefs.SetString(kServiceKey, _url);
    prefs.SetString(kTokenKey, "");
    prefs.SetString(kIdKey, "");
    prefs.SetString(kSeedKey, "");
    prefs.Save();
}

void VerifiedScores::AskIdentity() {
    // One request at a time, so that a second call does not create a second player.
    if (_askingIdentity) return;
    _askingIdentity = true;
    Call("POST", "identity", "{}", kMaxAnswerBytes, [this](Response response) {
        // Cleared before the answer is judged, so that a failure leaves the way open for a later
        // attempt.
        _askingIdentity = false;
        const auto answer = JsonOf(response);
        const bool made = answer && response.status == 201 && answer->contains("token") &&
                          (*answer)["token"].is_string() && answer->contains("id") &&
                          (*answer)["id"].is_number_unsigned();
        if (!made) {
            platform::GetLog().Error("Verified scores: no identity from the service (" +
                                     Why(response) + ")");
            return;
        }
        _token = (*answer)["token"].get<std::string>();
        _id = (*answer)["id"].get<std::uint64_t>();
        platform::EncryptedPrefs& prefs = platform::GetEncryptedPrefs();
        prefs.SetString(kServiceKey, _url);
        prefs.SetString(kTokenKey, _token);
        prefs.SetString(kIdKey, std::to_string(_id));
        prefs.Save();
        platform::GetLog().Info("Verified scores: this install is player " + std::to_string(_id));
        AskSeed();
        PostPending();
        // PostPending reads a wanted board itself when it has nothing to send, and ReadTop clears
        // the flag, so the board is not requested twice.
        if (_boardWanted && !_posting) ReadTop();
    });
}

void VerifiedScores::AskSeed() {
    if (_askingSeed || _seed) return;
    if (_token.empty()) {
        AskIdentity();
        return;
    }
    _askingSeed = true;
    Call("GET", "seed", {}, kMaxAnswerBytes, [this](Response response) {
        _askingSeed = false;
        const auto answer = JsonOf(response);
        std::optional<std::uint64_t> seed;
        // The seed is expected as text, which keeps all 64 bits; a plain JSON number is not
        // accepted.
        if (answer && response.status == 200 && answer->contains("seed") &&
            (*answer)["seed"].is_string())
            seed = Decimal((*answer)["seed"].get<std::string>());
        // With the token gone, the next call of AskSeed turns to AskIdentity.
        if (response.status == 401) ForgetIdentity();
        if (!seed) {
            platform::GetLog().Error("Verified scores: no seed from the service (" + Why(response) +
                                     ")");
            return;
        }
        _seed = seed;
        platform::EncryptedPrefs& prefs = platform::GetEncryptedPrefs();
        // Saved at once, so that a seed not yet used is still there after a restart.
        prefs.SetString(kSeedKey, std::to_string(*seed));
        prefs.Save();
    });
}

bool VerifiedScores::BeginGame() {
    // The previous recording is cleared before the seed is checked; a game without a seed would
    // otherwise go on writing into the old log.
    _recorder.reset();
    _dealerAtWrite.reset();
    DropRunning();
    if (!_seed) {
        platform::GetLog().Info(
            "Verified scores: no seed from the service; this game is not posted");
        AskSeed();
        return false;
    }
    const std::uint64_t seed = *_seed;
    // The seed is spent by this game: the next one asks for its own.
    _seed.reset();
    // Saved before anything is dealt, so a restart cannot give the same seed to a second game.
    platform::GetEncryptedPrefs().SetString(kSeedKey, "");
    platform::GetEncryptedPrefs().Save();
    // From here on the platform's random source draws from the service's seed, which is what lets
    // the recorded game be replayed from it.
    platform::Current().random = std::make_unique<platform::SeededRandom>(seed);
    _recorder.emplace(seed);
    _recorder->Begin();
    // Lets PostNext recognise this game's log among the waiting ones while it is still being
    // played.
    _recordingSeed = seed;
    // Asks for the next game's seed now, so that it can arrive while this one is played.
    AskSeed();
    return true;
}

void VerifiedScores::GameEnded() {
    // Kept at once: a revive may still follow (the log then grows), or the game may be closed.
    if (_recorder) Keep(_recorder->Finish());
}

// The recorder has to be gone before PostPending runs, since PostNext passes over the log whose
// seed is still being recorded. The running file goes as well, because GameEnded has stored the
// finished log.
void VerifiedScores::GameFinal() {
    if (_recorder) DropRunning();
    _recorder.reset();
    PostPending();
}

void VerifiedScores::Keep(const session::MoveLog& log) {
    const std::string text = session::ToJson(log);
    // The same game ended again after a revive: its longer log takes the place of the shorter.
    std::erase_if(_pending, [&](const std::string& kept) {
        const auto other = ParseLog(kept);
        return other && other->seed == log.seed;
    });
    _pending.push_back(text);
    while (_pending.size() > kMaxPending) {
        // The lowest score goes, and that can be the log just added. Among equal scores
        // min_element picks the first, which is the one waiting longest.
        const auto lowest = std::min_element(
            _pending.begin(), _pending.end(),
            [](const std::string& a, const std::string& b) { return ScoreOf(a) < ScoreOf(b); });
        _pending.erase(lowest);
    }
    SavePending();
}

namespace {

// What ties a running log to the saved game it was written with.
json BoardOf(const GameData& record) {
    std::string cells;
    for (bool occupied : record.gridStatus) cells += occupied ? '1' : '0';
    json tray = json::array();
    // An empty slot is written as null, so the other shapes keep their positions in the comparison
    // made on resuming.
    for (const auto& name : record.shapeData) tray.push_back(name ? json(*name) : json());
    return {{"cells", cells}, {"tray", std::move(tray)}};
}

}  // namespace

// Runs each time the game record has been written, so that the log, the dealer's state and the
// board in this file all describe the same saved moment.
void VerifiedScores::WriteRunning() {
    if (!_recorder) return;
    // Without a seeded source there is no state to go on from, and no file is written.
    const auto* dealer = dynamic_cast<const platform::SeededRandom*>(&platform::GetRandom());
    if (!dealer) return;
    // Also kept in memory for ReopenGame, which returns to this point without reading the file.
    _dealerAtWrite = dealer->GetState();
    json state = json::array();
    // As text: a JavaScript reader would round a 64-bit number.
    for (std::uint64_t word : dealer->GetState()) state.push_back(std::to_string(word));
    // Parsed back so that the log is nested as an object in the file and not as a quoted string.
    auto log = platform::ParseBoundedJson(session::ToJson(_recorder->Finish()));
    if (!log) return;
    const json file = {{"log", std::move(*log)},
                       {"elapsed", _recorder->Elapsed()},
                       {"keys", _recorder->KeysKnown()},
                       {"dealer", std::move(state)},
                       {"board", BoardOf(GameManager::CurrentGameData())}};
    const std::string text = file.dump();
    std::string why;
    // Not flushed: the save beside it is written as often, on its own thread.
    if (!platform::Storage::WriteFileAtomic(platform::GetStorage().PathOf(kRunningFile),
                                            std::vector<std::uint8_t>(text.begin(), text.end()),
                                            false, &why))
        platform::GetLog().Error("Verified scores: the game's log could not be saved (" +
                                 platform::EscapeForLog(why) + ")");
}

void VerifiedScores::DropRunning() {
    std::error_code ec;
    // The error code overload does not throw, and a file that is already gone is no error.
    std::filesystem::remove(platform::GetStorage().PathOf(kRunningFile), ec);
}

// Picks up the recording of a game left earlier, provided that its file still fits the loaded
// record. Each part is read into its own variable first, and the recorder and the random source
// are touched only after all the checks have passed.
void VerifiedScores::ResumeGame() {
    const auto path = platform::GetStorage().PathOf(kRunningFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    const GameData& record = GameManager::CurrentGameData();
    std::string why;
    std::optional<session::MoveLog> log;
    std::optional<platform::SeededRandom::State> dealer;
    // The value -1 marks a number that is missing or not an integer; the check below refuses
    // anything negative.
    std::int64_t elapsed = -1;
    std::int64_t keys = -1;
    if (const auto bytes = platform::Storage::ReadFile(path, &why, kMaxPostBytes)) {
        const auto file =
            platform::ParseBoundedJson(std::string(bytes->begin(), bytes->end()), &why);
        if (file && file->is_object() && file->contains("log") && file->contains("dealer") &&
            file->contains("board")) {
            log = session::ParseMoveLog((*file)["log"].dump(), &why);
            const json& words = (*file)["dealer"];
            if (words.is_array() && words.size() == 4) {
                platform::SeededRandom::State state{};
                bool read = true;
                for (std::size_t i = 0; i < 4; ++i) {
                    const auto word =
                        words[i].is_string() ? Decimal(words[i].get<std::string>()) : std::nullopt;
                    // A single bad word voids the whole state: a partly read one would deal a
                    // different sequence.
                    read = read && word.has_value();
                    if (word) state[i] = *word;
                }
                if (read) dealer = state;
            }
            const auto number = [&](const char* key) {
                const auto it = file->find(key);
                return it != file->end() && it->is_number_integer() ? it->get<std::int64_t>()
                                                                    : std::int64_t{-1};
            };
            elapsed = number("elapsed");
            keys = number("keys");
            // A log from another save would not lead to this board, so the cells and the tray must
            // match exactly.
            if (log && (*file)["board"] != BoardOf(record)) {
                why = "it was written with another board";
                log.reset();
            }
        } else if (file) {
            why = "fields are missing";
        }
    }
    // Checks the score apart from the board: a log that says 120 while the record holds 150
    // belongs to another moment.
    if (log && log->score != record.currentScore) {
        why = "it claims " + std::to_string(log->score) + " points, the game holds " +
              std::to_string(record.currentScore);
        log.reset();
    }
    if (!log || !dealer || elapsed < 0 || keys < 0) {
        platform::GetLog().Error(
            "Verified scores: the log of the game resumed cannot be used; this game is not "
            "posted (" +
            platform::EscapeForLog(why.empty() ? "it is damaged" : why) + ")");
        // Removed so that the same unusable log is not tried at the next load; the game itself
        // goes on unrecorded.
        DropRunning();
        return;
    }
    // The deal goes on from where it was when the game was left.
    platform::Current().random = std::make_unique<platform::SeededRandom>(*dealer);
    // The seed is read here and in the next line before the log is moved into the recorder.
    _recordingSeed = log->seed;
    _recorder.emplace(log->seed);
    _recorder->Resume(std::move(*log), elapsed, keys);
    _recorder->Reopened();
    // If the game is loaded again before its next save, ReopenGame returns to this state.
    _dealerAtWrite = dealer;
    platform::GetLog().Info("Verified scores: the game resumed goes on being recorded");
}

// Needs an existing recorder, which is why VerifiedGame asks Recording() first. The loaded record
// dates from the last write, so the random source goes back to its state at that time and the same
// draws follow again.
void VerifiedScores::ReopenGame() {
    if (_dealerAtWrite)
        platform::Current().random = std::make_unique<platform::SeededRandom>(*_dealerAtWrite);
    _recorder->Reopened();
}

void VerifiedScores::PostPending() {
    // A running chain looks through the waiting logs again after each decided post, so a log added
    // meanwhile is picked up without a second chain.
    if (_posting) return;
    PostNext();
}

void VerifiedScores::PostNext() {
    const std::string name = PlayerName();
    // The game still being played (a revive came after its end) is posted when it ends.
    std::optional<std::string> next;
    for (const std::string& text : _pending) {
        const auto log = ParseLog(text);
        if (log && !(_recorder && log->seed == _recordingSeed)) {
            next = text;
            break;
        }
    }
    // Posting stops when there is nothing to send, no player name or no token. The logs stay in
    // the queue, and a board that was waiting for the posts is read now.
    if (!next || name.empty() || _token.empty()) {
        _posting = false;
        if (_token.empty() && next) AskIdentity();
        if (_boardWanted) ReadTop();
        return;
    }
    _posting = true;
    const std::string logText = *next;
    // The log is already JSON and goes in as it is; the name passes through dump() to be quoted
    // and escaped.
    const std::string body = "{\"log\":" + logText + ",\"name\":" + json(name).dump() + "}";
    Call("POST", "scores", body, kMaxAnswerBytes, [this, logText](Response response) {
        // No answer at all counts as status 0, which matches neither group below and so keeps the
        // game.
        const long status = response.ok ? response.status : 0;
        const bool accepted = status == 200;
        // Refused for good: the service replayed it and disagrees, or it can never be taken.
        const bool refused = status == 400 || status == 403 || status == 413 || status == 422;
        if (status == 401) {
            // The service no longer knows this install: its seeds went with it.
            platform::GetLog().Error(
                "Verified scores: the service does not know this install; "
                "its waiting games cannot be posted");
            // These games were dealt from seeds of the lost identity, so they are dropped and not
            // kept for the new one.
            _pending.clear();
            SavePending();
            ForgetIdentity();
            _posting = false;
            AskIdentity();
            // The id is 0 by now, so the board is requested without an own entry.
            if (_boardWanted) ReadTop();
            return;
        }
        if (accepted || refused) {
            if (accepted)
                platform::GetLog().Info("Verified scores: posted a game of " +
                                        std::to_string(ScoreOf(logText)) + " points");
            else
                platform::GetLog().Error("Verified scores: the service refused a game (" +
                                         Why(response) + ")");
            // Erased by content and not by position, since Keep may have added or dropped logs
            // while the request was out.
            std::erase(_pending, logText);
            SavePending();
            // Goes on with the next log; the chain ends in PostNext once none is left to send.
            PostNext();
            return;
        }
        // Unreachable, busy or too many requests: kept for the next try.
        platform::GetLog().Error("Verified scores: a game could not be posted (" + Why(response) +
                                 "); it is kept and sent again later");
        // There is no immediate retry. The next PostPending, for instance after another game or
        // when the board is opened, tries again.
        _posting = false;
        if (_boardWanted) ReadTop();
    });
}

// Posts the waiting games first, so that the board read afterwards can include them. If the only
// waiting log belongs to the game being played, PostNext finds nothing to send and reads the board
// directly.
void VerifiedScores::ReadBoard() {
    _boardWanted = true;
    if (_posting) return;  // read once the posts are through
    if (!_pending.empty() && !_token.empty() && !PlayerName().empty()) {
        PostPending();
        return;
    }
    ReadTop();
}

void VerifiedScores::ReadTop() {
    // Cleared at the start, so that a post chain ending later does not read the board again for
    // the same wish.
    _boardWanted = false;
    // Id 42 gives "top?id=42"; without an identity the path is just "top".
    const std::string path = _id ? "top?id=" + std::to_string(_id) : std::string("top");
    Call("GET", path, {}, kMaxAnswerBytes, [this](Response response) {
        VerifiedBoard board;
        if (response.ok && response.status == 200) board = ParseVerifiedBoard(response.body);
        if (!board.ok)
            platform::GetLog().Error("Verified scores: the board could not be read (" +
                                     Why(response) + ")");
        // Raised after a failure as well, with ok false, so that listeners can show the failure
        // and do not wait.
        OnBoard.Raise(board);
    });
}

void VerifiedScores::LoadPending() {
    const auto path = platform::GetStorage().PathOf(kPendingFile);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::string why;
    const auto bytes = platform::Storage::ReadFile(path, &why, kMaxPendingFileBytes);
    std::optional<json> file;
    if (bytes) file = platform::ParseBoundedJson(std::string(bytes->begin(), bytes->end()), &why);
    if (!file || !file->is_object() || !file->contains("games") || !(*file)["games"].is_array()) {
        platform::GetLog().Error("Verified scores: " + std::string(kPendingFile) +
                                 " cannot be read; its games are left there (" +
                                 platform::EscapeForLog(why) + ")");
        return;
    }
    for (const json& game : (*file)["games"]) {
        const std::string text = game.dump();
        // A game that no longer parses is skipped without giving up the others, and games beyond
        // kMaxPending are not taken in.
        if (session::ParseMoveLog(text, &why) && _pending.size() < kMaxPending)
            _pending.push_back(text);
    }
}

// Rewrites the whole file from the queue, so it has to be called after each change to _pending.
void VerifiedScores::SavePending() {
    json games = json::array();
    for (const std::string& text : _pending) {
        auto parsed = platform::ParseBoundedJson(text);
        if (parsed) games.push_back(std::move(*parsed));
    }
    const std::string text = json{{"games", std::move(games)}}.dump();
    std::string why;
    // Flushed, unlike the running log: this file is written seldom and holds finished games, which
    // are not recorded again.
    if (!platform::Storage::WriteFileAtomic(platform::GetStorage().PathOf(kPendingFile),
                                            std::vector<std::uint8_t>(text.begin(), text.end()),
                                            true, &why))
        platform::GetLog().Error(
            "Verified scores: the games waiting to be posted could not be "
            "saved (" +
            platform::EscapeForLog(why) + ")");
}

void VerifiedGame::OnEnable() {
    // Ahead of the tray's own handler: the deal below comes from the seed set here.
    _listen.Add(GameEvents::OnGameDataLoaded, [this] {
        // Without a service there is no holder, and the game is played unrecorded.
        VerifiedScores* scores = VerifiedScores::Instance(GetEngine());
        if (!scores) return;
        // A fresh record starts a recording with a new seed. If a recorder is already open, the
        // same game was loaded again and goes back to its last save; otherwise the game comes from
        // an earlier run and its log is looked for on disk.
        if (IsFreshGame(GameManager::CurrentGameData()))
            scores->BeginGame();
        else if (scores->Recording())
            scores->ReopenGame();
        else
            scores->ResumeGame();
    });
}

void VerifiedGame::OnDisable() {
    _listen.Clear();
}

}  // namespace tenfold
