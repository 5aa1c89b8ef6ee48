#include "online/rank_tally.h"

#include <algorithm>
#include <limits>

namespace tenfold {

// Keeps `top` sorted by falling score, then reading order: a later 70 goes behind an earlier 70.
// The entry pushed out may be the new one, and only stored entries are reported in `removed`.
void RankTally::Insert(std::vector<Entry>& top, Entry entry, std::vector<UserData>* removed) {
    // After every entry with a higher score, or the same score read earlier.
    const auto at = std::find_if(top.begin(), top.end(), [&](const Entry& e) {
        return e.user.Point < entry.user.Point ||
               (e.user.Point == entry.user.Point && e.order > entry.order);
    });
    top.insert(at, std::move(entry));
    if (top.size() > kPlaces) {
        if (removed && top.back().stored) removed->push_back(top.back().user);
        top.pop_back();
    }
}

RankTally::Result RankTally::ResultOf(const std::vector<Entry>& top, std::uint64_t id) {
    Result result;
    for (const Entry& e : top) {
        // Tested before the push, so the size is the entry's zero-based place.
        if (result.rankIndex < 0 && e.user.ID == id)
            result.rankIndex = static_cast<int>(result.top.size());
        result.top.push_back(e.user);
    }
    return result;
}

void RankTally::Add(const std::vector<UserData>& entries) {
    for (const UserData& user : entries) {
        const std::uint64_t order = _read++;
        if (!_ownSeen && user.ID == _current.ID) {
            // The local best wins over the stored score, in the stored entry's place; a trim of
            // it removes the revision that was read.
            _ownSeen = true;
            UserData own = _current;
            own.Revision = user.Revision;
            Insert(_top, {std::move(own), order, true}, &_removed);
        } else {
            Insert(_top, {user, order, true}, &_removed);
        }
    }
}

RankTally::Result RankTally::Snapshot() const {
    std::vector<Entry> top = _top;
    // The highest order value puts the player behind everyone with an equal score.
    if (!_ownSeen)
        Insert(top, {_current, std::numeric_limits<std::uint64_t>::max(), false}, nullptr);
    return ResultOf(top, _current.ID);
}

RankTally::Result RankTally::Finish() {
    if (!_ownSeen) {
        // Keeps a second Finish from inserting the player again.
        _ownSeen = true;
        Insert(_top, {_current, std::numeric_limits<std::uint64_t>::max(), false}, &_removed);
    }
    return ResultOf(_top, _current.ID);
}

}  // namespace tenfold
