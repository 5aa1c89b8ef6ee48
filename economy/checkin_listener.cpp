/*
 * Sets the calendar button's dot from the current record and the local date each time a claim
 * change is raised while the component is enabled; nothing is cached, so every event works the
 * answer out afresh.
 */
#include "economy/checkin_listener.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/checkin_calendar.h"
#include "platform/platform.h"

namespace tenfold {

void CheckinListener::OnEnable() {
    _subscriptions.Add(GameEvents::OnCheckinReceveChange, [this] { OnCheckinReceveChange(); });
}

void CheckinListener::OnDisable() {
    _subscriptions.Clear();
}

void CheckinListener::OnCheckinReceveChange() {
    if (!redDot) return;
    const GameData& data = GameManager::CurrentGameData();
    // On exactly when a tap on today's tile would pay.
    redDot->SetActive(checkin::IsTodayClaimable(data, platform::GetClock().LocalNow().Date()));
}

}  // namespace tenfold
