#pragma once
// Removes a leaderboard record's document, not awaited.

#include <string>
#include <vector>

#include "online/user_data.h"

namespace tenfold {

class DeleteUserFirebaseData {
public:
    static inline const std::string databasePath = "UserData_Sheets";

    /// Deletes the record's document; a record without a name is never deleted.
    static void DeleteUserData(const UserData& userData);
    /// Deletes the records' documents in batches, named or not (a trim leaves none behind).
    static void DeleteUsersData(const std::vector<UserData>& users);
};

}  // namespace tenfold
