#pragma once
// Removes a leaderboard record's document, not awaited.

#include <string>

#include "online/user_data.h"

namespace tenfold {

class DeleteUserFirebaseData {
public:
    static inline const std::string databasePath = "UserData_Sheets";

    /// Deletes the record's document; a record without a name is never deleted.
    static void DeleteUserData(const UserData& userData);
};

}  // namespace tenfold
