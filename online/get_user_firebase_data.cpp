#include "online/get_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"

namespace tenfold {

std::shared_ptr<PendingResult<std::vector<UserData>>> GetUserFirebaseData::GetAllUserData() {
    auto pending = std::make_shared<PendingResult<std::vector<UserData>>>();
    platform::GetServices().GetDocuments().Query(
        databasePath, {}, [pending](platform::DocumentsResult result) {
            std::vector<UserData> list;
            if (result.ok) {
                for (const auto& document : result.documents)
                    list.push_back(UserData::FromDocument(document));
            } else {
                platform::GetLog().Error("Leaderboard read failed: " + result.error);
            }
            pending->Complete(std::move(list));
        });
    return pending;
}

std::shared_ptr<PendingResult<UserData>> GetUserFirebaseData::GetUserData(
    const UserData& userData) {
    auto pending = std::make_shared<PendingResult<UserData>>();
    platform::GetServices().GetDocuments().Get(
        databasePath, userData.DocumentId(), [pending](platform::DocumentsResult result) {
            UserData found;
            if (result.ok && !result.documents.empty())
                found = UserData::FromDocument(result.documents.front());
            pending->Complete(found);
        });
    return pending;
}

}  // namespace tenfold
