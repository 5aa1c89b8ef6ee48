/*
 * Turns leaderboard records into document ids and hands them to the document store, singly or as a
 * list. Neither call waits for the outcome, and a failure shows only in the log.
 */
#include "online/delete_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"

namespace tenfold {

void DeleteUserFirebaseData::DeleteUserData(const UserData& userData) {
    // A null name and an empty one both end here, before an id is asked for.
    if (!userData.Name || userData.Name->empty()) return;
    platform::GetServices().GetDocuments().Delete(
        databasePath, userData.DocumentId(), [](platform::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard delete failed: " + result.error);
        });
}

void DeleteUserFirebaseData::DeleteUsersData(const std::vector<UserData>& users) {
    if (users.empty()) return;
    std::vector<std::string> ids;
    ids.reserve(users.size());
    for (const auto& user : users) ids.push_back(user.DocumentId());
    platform::GetServices().GetDocuments().DeleteMany(
        databasePath, std::move(ids), [](platform::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard delete failed: " + result.error);
        });
}

}  // namespace tenfold
