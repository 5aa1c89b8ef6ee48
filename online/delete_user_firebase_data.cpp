/*
 * Sends leaderboard deletions to the hosted document store without waiting for them; failures
 * reach only the log, through the callbacks. A single record is deleted by its id alone, a list
 * together with the revisions that were read.
 */
#include "online/delete_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

void DeleteUserFirebaseData::DeleteUserData(const UserData& userData) {
    if (!userData.Name || userData.Name->empty()) return;
    services::GetHosted().GetDocuments().Delete(
        databasePath, userData.DocumentId(), [](services::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard delete failed: " + result.error);
        });
}

void DeleteUserFirebaseData::DeleteUsersData(const std::vector<UserData>& users) {
    if (users.empty()) return;
    std::vector<services::DocumentRevision> read;
    read.reserve(users.size());
    // Each id travels with the revision seen at reading time, which ties the deletion to that
    // state of the document; entries changed since are counted in result.conflicts.
    for (const auto& user : users) read.push_back({user.DocumentId(), user.Revision});
    // Only as they were read: a player who wrote a better score since keeps it.
    services::GetHosted().GetDocuments().DeleteRead(
        databasePath, std::move(read), [](services::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard delete failed: " + result.error);
            if (result.conflicts > 0)
                platform::GetLog().Info("Leaderboard: " + std::to_string(result.conflicts) +
                                        " entries changed since they were read and are kept");
        });
}

}  // namespace tenfold
