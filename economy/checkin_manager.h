#pragma once
// The daily check-in calendar of the "Home" scene: keeps the calendar up to today, pays the
// claimed day's keys, and runs the popup with its seven tiles, the countdown to the next local
// midnight and the pointing hand shown the first time.

#include <array>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/text.h"
#include "engine/tween.h"

namespace tenfold {

class CheckinManager final : public engine::Component {
public:
    /// Shown while the popup is open (with its dim layer).
    engine::Node* checkinPopup = nullptr;
    /// The part that pops in and out; the popup itself when unset.
    engine::Node* popupPanel = nullptr;
    /// The pointing hand, a child of the panel.
    engine::Node* hand = nullptr;
    /// Time left until the next local midnight.
    engine::Text* textCountDown = nullptr;

    /// The hand's local position over each day's tile (day 1 first).
    const std::array<engine::Vec3, 7> listHandPosition{{{-220.5f, 323.6f, 0},
                                                        {0, 323.6f, 0},
                                                        {220.5f, 323.6f, 0},
                                                        {-220.5f, 39, 0},
                                                        {0, 39, 0},
                                                        {220.5f, 39, 0},
                                                        {0, -233, 0}}};

    /// Listens to the record load and key changes.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Brings the calendar up to today, twice: a restart reaches day 1 at once.
    void OnGameDataLoaded();
    /// Nothing to refresh here; the key counters listen themselves.
    void OnKeyChange();
    /// Back from the background: the calendar and the countdown catch up with the clock.
    void OnApplicationPause(bool paused) override;
    /// Opens the popup (calendar button).
    void OnShowCheckinPopup();
    /// Closes the popup (close button).
    void OnHideCheckinPopup();
    /// Claims day `index`: pays its keys once and marks it; called by the tiles.
    void OnCheckIn(int index);
    /// Brings the calendar up to today, saves, refreshes tiles and the red dot.
    void UpdateCalculateCheckin();
    /// (Re)starts the countdown to the next local midnight.
    void StartCountDown();
    /// Stops the countdown, if one runs.
    void StopCountDown();
    /// Raises OnCheckinReceveChange when the "Home" scene is active.
    void NotifyCheckinReceiveChange();
    /// Shows the hand pulsing over today's tile.
    void OnPunchHand();
    /// Stops the pulse and hides the hand.
    void OnHideHand();

private:
    engine::Routine DoCountDown(int time);
    engine::Node* Panel() const { return popupPanel ? popupPanel : checkinPopup; }

    engine::Subscriptions _subscriptions;
    engine::RoutineId _countDown;
    engine::Tween _tween;
};

}  // namespace tenfold
