/*
 * Turns a finished game's move log into JSON and back, refusing text that breaks the format.
 * ToJson writes into each move just the fields its kind uses, and ParseMoveLog asks for the same
 * fields by the same rules, so the two must change together. Parsing runs from the outside in:
 * size, JSON shape, seed, counts, then the moves in order. The first failure ends it with a reason
 * in `error`, which must not be null, and no partial log is returned.
 */
#include "session/move_log.h"

#include <limits>

#include "platform/json_bounded.h"

namespace tenfold::session {
namespace {

using nlohmann::json;

// These names are part of the format: ParseMoveLog compares against the same strings, so a new
// kind needs an entry in both places.
const char* KindName(LoggedMove::Kind kind) {
    switch (kind) {
        case LoggedMove::Kind::Place:
            return "place";
        case LoggedMove::Kind::Hold:
            return "hold";
        case LoggedMove::Kind::Revive:
            return "revive";
        case LoggedMove::Kind::BuyRotations:
            return "buy rotations";
        case LoggedMove::Kind::VideoRotations:
            return "video rotations";
        case LoggedMove::Kind::Keys:
            return "keys";
        case LoggedMove::Kind::Reopen:
            return "reopen";
    }
    return "place";
}

// Copies a whole number from `min` to `max`, both included, into `out`; on failure `out` keeps its
// value and `error` gets the reason. The final cast loses nothing as long as the caller's range
// fits T.
template <class T>
bool ReadInteger(const json& object, const char* key, std::int64_t min, std::int64_t max, T* out,
                 std::string* error) {
    const auto it = object.find(key);
    // A number held as floating point, such as 3.5, is refused rather than rounded.
    if (it == object.end() || !it->is_number_integer()) {
        *error = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    // A value beyond the signed range is refused, never wrapped.
    const bool huge = it->is_number_unsigned() &&
                      it->get<std::uint64_t>() >
                          static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // 9223372036854775808 is one past the signed maximum, so `huge` is set; the 0 merely avoids
    // the conversion, as `huge` alone fails the next check.
    const std::int64_t v = huge ? 0 : it->get<std::int64_t>();
    if (huge || v < min || v > max) {
        *error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    *out = static_cast<T>(v);
    return true;
}

}  // namespace

bool MovesAPiece(const LoggedMove& move) {
    return move.kind == LoggedMove::Kind::Place || move.kind == LoggedMove::Kind::Hold;
}

std::string ToJson(const MoveLog& log) {
    json moves = json::array();
    for (const LoggedMove& m : log.moves) {
        json move = {{"kind", KindName(m.kind)}, {"t", m.time}};
        if (MovesAPiece(m)) {
            move["slot"] = m.slot;
            move["piece"] = m.piece;
            move["turns"] = m.turns;
        }
        if (m.kind == LoggedMove::Kind::Place) move["cell"] = m.cell;
        if (m.kind == LoggedMove::Kind::BuyRotations) move["paid"] = m.paid;
        if (m.kind == LoggedMove::Kind::BuyRotations || m.kind == LoggedMove::Kind::Keys)
            move["got"] = m.got;
        moves.push_back(std::move(move));
    }
    // The seed as text: a JavaScript reader would round a 64-bit number.
    const json out = {{"seed", std::to_string(log.seed)},
                      {"rotations", log.rotations},
                      {"keys", log.keys},
                      {"moves", std::move(moves)},
                      {"score", log.score}};
    // dump() throws on text that is not valid UTF-8, so piece names must be valid UTF-8.
    return out.dump();
}

std::optional<MoveLog> ParseMoveLog(std::string_view text, std::string* error) {
    std::string why;
    // Checked first, so an oversized text costs no parsing work.
    if (text.size() > kMaxMoveLogBytes) {
        *error = "the log is larger than " + std::to_string(kMaxMoveLogBytes) + " bytes";
        return std::nullopt;
    }
    const std::optional<json> parsed = platform::ParseBoundedJson(text, &why, nullptr, 4);
    if (!parsed || !parsed->is_object()) {
        *error = parsed ? "the log is not a JSON object" : "the log is not JSON: " + why;
        return std::nullopt;
    }
    const json& root = *parsed;
    MoveLog log;
    const auto seed = root.find("seed");
    // Digits alone are allowed because stoull would also take leading spaces and a sign, and turn
    // "-1" into a huge value. Twenty digits are enough for the largest 64-bit number,
    // 18446744073709551615.
    if (seed == root.end() || !seed->is_string() || seed->get_ref<const std::string&>().empty() ||
        seed->get_ref<const std::string&>().size() > 20 ||
        seed->get_ref<const std::string&>().find_first_not_of("0123456789") != std::string::npos) {
        *error = "\"seed\" is missing or not a decimal number in text";
        return std::nullopt;
    }
    // Twenty digits can still be too much: 99999999999999999999 passes the test above and makes
    // stoull throw.
    try {
        std::size_t used = 0;
        log.seed = std::stoull(seed->get_ref<const std::string&>(), &used);
    } catch (const std::exception&) {
        *error = "\"seed\" is out of range";
        return std::nullopt;
    }
    // Held in 64 bits so that kMaxCount * 1000, which is 2147483647000, does not overflow; the
    // plain limit fits the 32-bit rotations.
    constexpr std::int64_t kMaxCount = std::numeric_limits<std::int32_t>::max();
    if (!ReadInteger(root, "rotations", 0, kMaxCount, &log.rotations, error) ||
        !ReadInteger(root, "keys", 0, kMaxCount * 1000, &log.keys, error) ||
        !ReadInteger(root, "score", 0, kMaxCount * 1000, &log.score, error))
        return std::nullopt;
    const auto moves = root.find("moves");
    if (moves == root.end() || !moves->is_array() || moves->size() > kMaxLoggedMoves) {
        *error =
            "\"moves\" is missing, not a list or longer than " + std::to_string(kMaxLoggedMoves);
        return std::nullopt;
    }
    for (const json& m : *moves) {
        // Each earlier move was pushed, so the size plus one is this move's number counted from 1.
        const std::string at = "move " + std::to_string(log.moves.size() + 1) + ": ";
        if (!m.is_object()) {
            *error = at + "not an object";
            return std::nullopt;
        }
        LoggedMove move;
        const auto kind = m.find("kind");
        // A missing or non-text kind becomes an empty name and ends in the refusal below.
        const std::string name =
            kind != m.end() && kind->is_string() ? kind->get<std::string>() : "";
        if (name == "place") {
            move.kind = LoggedMove::Kind::Place;
        } else if (name == "hold") {
            move.kind = LoggedMove::Kind::Hold;
        } else if (name == "revive") {
            move.kind = LoggedMove::Kind::Revive;
        } else if (name == "buy rotations") {
            move.kind = LoggedMove::Kind::BuyRotations;
        } else if (name == "video rotations") {
            move.kind = LoggedMove::Kind::VideoRotations;
        } else if (name == "keys") {
            move.kind = LoggedMove::Kind::Keys;
        } else if (name == "reopen") {
            move.kind = LoggedMove::Kind::Reopen;
        } else {
            *error = at +
                     "\"kind\" is not place, hold, revive, buy rotations, video rotations, keys or "
                     "reopen";
            return std::nullopt;
        }
        // Move errors go through `why` so that the move's number can be put in front, as in: move
        // 3: "t" is out of range.
        if (!ReadInteger(m, "t", 0, kMaxCount * 1000, &move.time, &why)) {
            *error = at + why;
            return std::nullopt;
        }
        // Fields that do not belong to the kind are not looked at and keep their defaults, so a
        // stray "cell" on a hold is ignored.
        if (MovesAPiece(move)) {
            const auto piece = m.find("piece");
            if (!ReadInteger(m, "slot", 0, kHoldFrameSlot, &move.slot, &why) ||
                !ReadInteger(m, "turns", 0, 1000, &move.turns, &why)) {
                *error = at + why;
                return std::nullopt;
            }
            if (piece == m.end() || !piece->is_string() ||
                piece->get_ref<const std::string&>().empty() ||
                piece->get_ref<const std::string&>().size() > 64) {
                *error = at + "\"piece\" is missing or not a short name";
                return std::nullopt;
            }
            move.piece = piece->get<std::string>();
        }
        if (move.kind == LoggedMove::Kind::Place &&
            !ReadInteger(m, "cell", 0, 99, &move.cell, &why)) {
            *error = at + why;
            return std::nullopt;
        }
        if (move.kind == LoggedMove::Kind::BuyRotations &&
            !ReadInteger(m, "paid", 0, kMaxCount, &move.paid, &why)) {
            *error = at + why;
            return std::nullopt;
        }
        if ((move.kind == LoggedMove::Kind::BuyRotations || move.kind == LoggedMove::Kind::Keys) &&
            !ReadInteger(m, "got", 0, kMaxCount, &move.got, &why)) {
            *error = at + why;
            return std::nullopt;
        }
        log.moves.push_back(std::move(move));
    }
    return log;
}

}  // namespace tenfold::session
