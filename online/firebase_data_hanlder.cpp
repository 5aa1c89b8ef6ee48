/*
 * Passes leaderboard writes and deletes straight on, and turns reads into routines that poll once
 * resumed by the engine and raise events. A list read gives its pages as they come, then one
 * closing event.
 */
#include "online/firebase_data_hanlder.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "online/delete_user_firebase_data.h"
#include "online/get_user_firebase_data.h"
#include "online/set_user_firebase_data.h"

namespace tenfold {

FirebaseDataHanlder& FirebaseDataHanlder::Instance(engine::Engine& engine) {
    FirebaseDataHanlder* found = nullptr;
    engine.ForEachRoot([&](engine::Node& root) {
        if (found) return;
        auto* candidate = root.GetComponentInChildren<FirebaseDataHanlder>();
        // An object already being destroyed is passed over, since it would soon be gone with its
        // routines.
        if (candidate && !candidate->GetNode().IsDestroying()) found = candidate;
    });
    if (found) return *found;
    return engine.ActiveScene()
        ->CreateRoot("FirebaseDataHanlder")
        .AddComponent<FirebaseDataHanlder>();
}

engine::Routine FirebaseDataHanlder::GetCurrentListUserData() {
    // Numbers this read: if a second call raises _reads to 2, the first wakes holding 1 and ends
    // silently.
    const int read = ++_reads;
    auto pending = GetUserFirebaseData::GetAllUserData();
    for (bool completed = false; !completed;) {
        co_await engine::WaitUntil([task = pending.get()] { return task->HasNews(); });
        if (read != _reads) co_return;
        for (const auto& page : pending->TakePages(completed)) OnGetAllUserDataPage.Raise(page);
    }
    // Checked again because a page handler may have started a newer read.
    if (read == _reads) OnGetAllUserDataDone.Raise(!pending->Failed());
}

// Taken by value, so the routine has its own copy after the caller's record is gone.
engine::Routine FirebaseDataHanlder::GetUserData(UserData userData) {
    auto pending = GetUserFirebaseData::GetUserData(userData);
    co_await engine::WaitUntil([task = pending.get()] { return task->IsCompleted(); });
    OnGetUserDataDone.Raise(pending->Result());
}

void FirebaseDataHanlder::SendData(const UserData& userData) {
    SetUserFirebaseData::SendUserData(userData);
}

void FirebaseDataHanlder::DeleteData(const UserData& userData) {
    DeleteUserFirebaseData::DeleteUserData(userData);
}

void FirebaseDataHanlder::DeleteAllData(const std::vector<UserData>& users) {
    DeleteUserFirebaseData::DeleteUsersData(users);
}

}  // namespace tenfold
