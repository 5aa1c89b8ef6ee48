#pragma once
// The scene's door to the leaderboard documents: routines that wait for the reads frame by
// frame and announce the results on the main thread.

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/routine.h"
#include "online/user_data.h"

namespace engine {
class Engine;
}

namespace tenfold {

class FirebaseDataHanlder final : public engine::Component {
public:
    /// Raised with the record GetUserData read.
    engine::Event<const UserData&> OnGetUserDataDone;
    /// Raised with each page of records GetCurrentListUserData reads, in the database's order.
    engine::Event<const std::vector<UserData>&> OnGetAllUserDataPage;
    /// Raised when that read has ended: true when every page arrived, false when it failed.
    engine::Event<bool> OnGetAllUserDataDone;

    /// The one in the loaded scenes; creates a "FirebaseDataHanlder" object when there is none.
    static FirebaseDataHanlder& Instance(engine::Engine& engine);

    /// Reads the whole collection page by page, then raises OnGetAllUserDataDone. A newer read
    /// makes an older one stop raising anything.
    engine::Routine GetCurrentListUserData();
    /// Reads one record, then raises OnGetUserDataDone.
    engine::Routine GetUserData(UserData userData);
    /// Writes the record's document.
    void SendData(const UserData& userData);
    /// Deletes the record's document.
    void DeleteData(const UserData& userData);
    /// Deletes the records' documents in batches.
    void DeleteAllData(const std::vector<UserData>& users);

private:
    int _reads = 0;
};

}  // namespace tenfold
