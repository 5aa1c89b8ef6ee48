/*
 * Starts leaderboard reads and returns at once with a shared holder that the database callback
 * fills later. The callback owns a share of that holder, so the caller may drop its own before the
 * answer comes.
 */
#include "online/get_user_firebase_data.h"

#include "platform/log.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {

std::shared_ptr<PendingPages> GetUserFirebaseData::GetAllUserData() {
    auto pending = std::make_shared<PendingPages>();
    // Shared because the callback runs once per page: the count builds up across pages and is
    // reported with the last one.
    auto skipped = std::make_shared<std::size_t>(0);
    services::GetHosted().GetDocuments().ReadPages(
        databasePath, kPageSize, [pending, skipped](services::DocumentPage page) {
            if (!page.ok) {
                platform::GetLog().Error("Leaderboard read failed: " + page.error);
                pending->Fail();
                return;
            }
            std::vector<UserData> list;
            list.reserve(page.documents.size());
            for (const auto& document : page.documents) {
                if (auto user = UserData::FromStoredDocument(document))
                    list.push_back(std::move(*user));
                else
                    ++*skipped;
            }
            if (page.last && *skipped > 0)
                platform::GetLog().Error("Leaderboard: " + std::to_string(*skipped) +
                                         " documents are not records and were skipped");
            pending->AddPage(std::move(list), page.last);
        });
    return pending;
}

std::shared_ptr<PendingResult<UserData>> GetUserFirebaseData::GetUserData(
    const UserData& userData) {
    auto pending = std::make_shared<PendingResult<UserData>>();
    services::GetHosted().GetDocuments().Get(
        databasePath, userData.DocumentId(), [pending](services::DocumentsResult result) {
            UserData found;
            if (result.ok && !result.documents.empty())
                found = UserData::FromStoredDocument(result.documents.front()).value_or(found);
            // Also reached when the read failed, the document is absent or it is not a record; the
            // empty record then goes out, so a poller does not wait forever.
            pending->Complete(found);
        });
    return pending;
}

}  // namespace tenfold
