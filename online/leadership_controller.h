#pragma once
// The leaderboard dialog: opens the list (or first the name popup for a player without a
// name), confirms the name, and shows the ranking when the collection has been read.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/node.h"
#include "online/user_data.h"
#include "online/verified_scores.h"

namespace tenfold {

class LeadershipController final : public engine::Component {
public:
    /// The spinner shown until the list arrives.
    engine::Node* loading = nullptr;
    engine::Node* leaderShipPopup = nullptr;
    engine::Node* nameInputPopup = nullptr;
    /// Raised with the name's length in UTF-16 code units; created in Awake if not supplied.
    std::shared_ptr<engine::Event<int>> onNameInputChange;
    /// The name being typed.
    std::string NameInput;

    /// Creates the missing event and listens to the data access.
    void Awake() override;

    /// Opens the leaderboard, or the name popup for a player without a name.
    void OnShowLeadership();
    /// Closes the leaderboard.
    void OnDismissLeadership();
    /// The name field changed: announces the new length.
    void OnNameInputValueChange();
    /// Closes the name popup without saving.
    void OnCloseNameInputPopup();
    /// Registers the typed name with a new id, then opens the leaderboard.
    void OnAgreeNameInputPopup();
    /// A page of the collection arrived: hides the spinner and ranks what has arrived so far.
    void OnGetAllDataSucces(const std::vector<UserData>& page);
    /// The read ended: the final ranking and the trim, or the message that it failed.
    void OnGetAllDataEnd(bool ok);
    /// The score service's board arrived (or could not be read).
    void OnVerifiedBoard(const VerifiedBoard& board);

private:
    void TriggerGetAllUsers();
    engine::Subscriptions _subscriptions;  // dropped with the controller
};

}  // namespace tenfold
