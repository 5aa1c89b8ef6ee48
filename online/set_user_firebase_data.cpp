#include "online/set_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

void SetUserFirebaseData::SendUserData(const UserData& userData) {
    if (!userData.Name || userData.Name->empty()) return;
    // Fire and forget: the player is told nothing, the log keeps the reason.
    services::GetHosted().GetDocuments().Set(
        databasePath, userData.ToDocument(), [](services::WriteResult result) {
            if (!result.ok) platform::GetLog().Error("Leaderboard write failed: " + result.error);
        });
}

}  // namespace tenfold
