#pragma once
// Ranks a collection as it is read, page by page, keeping only the top ten: the player's best
// score takes the place of the first stored entry with the player's id (or goes after every
// entry when there is none), equal scores keep the order the database returned them in, and
// every stored entry that falls below the tenth place is remembered for deletion.

#include <cstdint>
#include <vector>

#include "online/user_data.h"

namespace tenfold {

class RankTally {
public:
    /// Places kept.
    static constexpr std::size_t kPlaces = 10;

    struct Result {
        std::vector<UserData> top;  // at most ten, best first
        int rankIndex = -1;         // the player's place in `top`, or -1 below it
    };

    explicit RankTally(UserData current) : _current(std::move(current)) {}

    /// Adds entries in the order the database returned them.
    void Add(const std::vector<UserData>& entries);
    /// The ranking so far, as if the read ended here.
    Result Snapshot() const;
    /// The final ranking; Removed() then also holds a stored own entry below the tenth place.
    Result Finish();
    /// Stored entries that fell below the tenth place.
    const std::vector<UserData>& Removed() const { return _removed; }

private:
    struct Entry {
        UserData user;
        std::uint64_t order;  // place in the read; the player's record without a document: last
        bool stored;
    };
    static void Insert(std::vector<Entry>& top, Entry entry, std::vector<UserData>* removed);
    static Result ResultOf(const std::vector<Entry>& top, std::uint64_t id);

    UserData _current;
    bool _ownSeen = false;
    std::uint64_t _read = 0;
    std::vector<Entry> _top;
    std::vector<UserData> _removed;
};

}  // namespace tenfold
