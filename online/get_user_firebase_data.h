#pragma once
// Reads leaderboard records from the document database. The results are filled in on whatever
// thread the database completes on; the main thread polls them.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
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

class GetUserFirebaseData {
public:
    static inline const std::string databasePath = "UserData_Sheets";

    /// Every document of the collection in the order the database returns them; an empty list
    /// when the read fails.
    static std::shared_ptr<PendingResult<std::vector<UserData>>> GetAllUserData();
    /// The document of `userData.ID`; the empty record when the read fails.
    static std::shared_ptr<PendingResult<UserData>> GetUserData(const UserData& userData);
};

}  // namespace tenfold
