#pragma once
// Writes a leaderboard record to its document, not awaited.

#include <string>

#include "online/user_data.h"

namespace tenfold {

class SetUserFirebaseData {
public:
    static inline const std::string databasePath = "UserData_Sheets";

    /// Replaces the record's whole document; a record without a name is never written.
    static void SendUserData(const UserData& userData);
};

}  // namespace tenfold
