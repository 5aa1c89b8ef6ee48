#include "online/set_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"

namespace tenfold {

void SetUserFirebaseData::SendUserData(const UserData& userData) {
    if (!userData.Name || userData.Name->empty()) return;
    // Fire and forget: the player is told nothing, the log keeps the reason.
    platform::GetServices().GetDocuments().Set(
        databasePath, userData.ToDocument(), [](platform::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard write failed: " + result.error);
        });
}

}  // namespace tenfold
