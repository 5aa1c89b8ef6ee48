#pragma once
// Reads leaderboard records from the document database. The results are filled in on whatever
// thread the database completes on; the main thread polls them.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/user_data.h"

namespace tenfold {

/// A result that arrives later; safe to poll from another thread than the one that fills it.
template <class T>
class PendingResult {
public:
    /// Whether the result has arrived.
    bool IsCompleted() const {
        std::lock_guard lock(_mutex);
        return _value.has_value();
    }
    /// The result (a default value before it arrives).
    T Result() const {
        std::lock_guard lock(_mutex);
        return _value.value_or(T{});
    }
    /// Fills in the result.
    void Complete(T value) {
        std::lock_guard lock(_mutex);
        _value = std::move(value);
    }

private:
    mutable std::mutex _mutex;
    std::optional<T> _value;
};

/// A collection read that arrives in pages; filled on one thread, drained on another.
class PendingPages {
public:
    /// Takes the pages that arrived since the last call; `completed` tells whether they end it.
    std::vector<std::vector<UserData>> TakePages(bool& completed) {
        std::lock_guard lock(_mutex);
        completed = _completed;
        return std::exchange(_pages, {});
    }
    /// Whether the last page (or a failure) has arrived.
    bool IsCompleted() const {
        std::lock_guard lock(_mutex);
        return _completed;
    }
    /// Whether the read failed; pages that arrived before stay valid but are not the whole.
    bool Failed() const {
        std::lock_guard lock(_mutex);
        return _failed;
    }
    /// Whether something waits to be taken.
    bool HasNews() const {
        std::lock_guard lock(_mutex);
        return _completed || !_pages.empty();
    }
    void AddPage(std::vector<UserData> page, bool last) {
        std::lock_guard lock(_mutex);
        _pages.push_back(std::move(page));
        _completed = last;
    }
    void Fail() {
        std::lock_guard lock(_mutex);
        _failed = _completed = true;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::vector<UserData>> _pages;
    bool _completed = false;
    bool _failed = false;
};

class GetUserFirebaseData {
public:
    static inline const std::string databasePath = "UserData_Sheets";

    /// Documents read per page.
    static constexpr std::size_t kPageSize = 1000;

    /// Every document of the collection in the order the database returns them, page by
    /// page; documents that are not leaderboard records are left out (and logged once).
    static std::shared_ptr<PendingPages> GetAllUserData();
    /// The document of `userData.ID`; the empty record when the read fails.
    static std::shared_ptr<PendingResult<UserData>> GetUserData(const UserData& userData);
};

}  // namespace tenfold
