/*
 * Runs the leaderboard dialog from two possible sources: a score service when one exists,
 * otherwise pages of stored documents. Opening the dialog or confirming a name shows the spinner
 * and starts a read; the answers come back through the events subscribed in Awake, which hide the
 * spinner and hand the data to the Ranking found in the scene. A player without a name passes
 * through the name popup first.
 */
#include "online/leadership_controller.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "online/firebase_data_hanlder.h"
#include "online/name_input.h"
#include "online/ranking.h"
#include "online/tracking_manager.h"
#include "platform/log.h"
#include "platform/platform.h"

namespace tenfold {
namespace {

void SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// Searched for on each use, so a Ranking that is missing at the moment is simply skipped by the
// callers; the first root that has one wins.
Ranking* FindRanking(engine::Engine& engine) {
    Ranking* found = nullptr;
    engine.ForEachRoot([&](engine::Node& root) {
        if (!found) found = root.GetComponentInChildren<Ranking>();
    });
    return found;
}

}  // namespace

void LeadershipController::Awake() {
    if (!onNameInputChange) onNameInputChange = std::make_shared<engine::Event<int>>();
    FirebaseDataHanlder& data = FirebaseDataHanlder::Instance(GetEngine());
    _subscriptions.Add(data.OnGetUserDataDone, [](const UserData&) {});
    _subscriptions.Add(data.OnGetAllUserDataPage,
                       [this](const std::vector<UserData>& page) { OnGetAllDataSucces(page); });
    _subscriptions.Add(data.OnGetAllUserDataDone, [this](bool ok) { OnGetAllDataEnd(ok); });
    // A score service, when named, keeps the board: the documents are only the old way.
    if (VerifiedScores* scores = VerifiedScores::Instance(GetEngine()))
        _subscriptions.Add(scores->OnBoard,
                           [this](const VerifiedBoard& board) { OnVerifiedBoard(board); });
}

void LeadershipController::OnShowLeadership() {
    TrackingManager::LogClickRanking();
    GameEvents::OnPopupShow(true);
    const auto& name = GameManager::CurrentGameData().userName;
    if (name && !name->empty()) {
        SetShown(leaderShipPopup, true);
        SetShown(nameInputPopup, false);
        SetShown(loading, true);
        TriggerGetAllUsers();
    } else {
        SetShown(nameInputPopup, true);
        SetShown(leaderShipPopup, false);
    }
}

void LeadershipController::OnDismissLeadership() {
    SetShown(leaderShipPopup, false);
    GameEvents::OnPopupShow(false);
}

void LeadershipController::OnNameInputValueChange() {
    onNameInputChange->Raise(static_cast<int>(Utf16Length(NameInput)));
}

void LeadershipController::OnCloseNameInputPopup() {
    SetShown(nameInputPopup, false);
    GameEvents::OnPopupShow(false);
}

void LeadershipController::OnAgreeNameInputPopup() {
    // The field keeps names within bounds; a name from anywhere else is checked again here.
    if (!IsAcceptableName(NameInput)) {
        platform::GetLog().Error("Leaderboard name refused");
        return;
    }
    const auto userId = static_cast<std::uint64_t>(platform::GetClock().UtcMilliseconds());
    GameManager::OnSaveUserData(userId, NameInput);
    // No OnPopupShow here: the true raised on opening stays in force while one popup replaces the
    // other, until OnDismissLeadership raises false.
    SetShown(nameInputPopup, false);
    SetShown(leaderShipPopup, true);
    SetShown(loading, true);
    TriggerGetAllUsers();
}

void LeadershipController::TriggerGetAllUsers() {
    // The service path returns early: the documents are not read and StartRanking is not called;
    // OnVerifiedBoard later delivers the board in one call.
    if (VerifiedScores* scores = VerifiedScores::Instance(GetEngine())) {
        scores->ReadBoard();
        return;
    }
    // Must precede the routine, whose pages are added to the ranking begun here.
    if (Ranking* ranking = FindRanking(GetEngine())) ranking->StartRanking();
    FirebaseDataHanlder& data = FirebaseDataHanlder::Instance(GetEngine());
    data.StartRoutine(data.GetCurrentListUserData());
}

void LeadershipController::OnGetAllDataSucces(const std::vector<UserData>& page) {
    // The board shows from the first page on and fills in as the rest arrives.
    SetShown(loading, false);
    Ranking* ranking = FindRanking(GetEngine());
    if (!ranking) return;
    ranking->AddRanking(page);
}

void LeadershipController::OnGetAllDataEnd(bool ok) {
    SetShown(loading, false);
    Ranking* ranking = FindRanking(GetEngine());
    if (!ranking) return;
    // Only a complete read is closed with EndRanking; after a failure the pages already shown are
    // not the whole collection.
    if (ok)
        ranking->EndRanking();
    else
        ranking->ShowFailure();
}

}  // namespace tenfold

namespace tenfold {

void LeadershipController::OnVerifiedBoard(const VerifiedBoard& board) {
    SetShown(loading, false);
    Ranking* ranking = FindRanking(GetEngine());
    VerifiedScores* scores = VerifiedScores::Instance(GetEngine());
    // Both are looked up anew, as either may be absent by the time the board arrives.
    if (!ranking || !scores) return;
    ranking->ShowVerified(board, scores->PlayerId(), scores->PendingCount());
}

}  // namespace tenfold
