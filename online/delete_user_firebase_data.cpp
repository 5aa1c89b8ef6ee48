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
    std::vector<std::string> ids;
    ids.reserve(users.size());
    for (const auto& user : users) ids.push_back(user.DocumentId());
    services::GetHosted().GetDocuments().DeleteMany(
        databasePath, std::move(ids), [](services::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard delete failed: " + result.error);
        });
}

}  // namespace tenfold
