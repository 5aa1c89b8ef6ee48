#include "online/delete_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"

namespace tenfold {

void DeleteUserFirebaseData::DeleteUserData(const UserData& userData) {
    if (!userData.Name || userData.Name->empty()) return;
    platform::GetServices().GetDocuments().Delete(
        databasePath, userData.DocumentId(), [](platform::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard delete failed: " + result.error);
        });
}

}  // namespace tenfold
