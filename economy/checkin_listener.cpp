#include "economy/checkin_listener.h"

#include "core/game_events.h"
#include "core/game_manager.h"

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
    redDot->SetActive(data.curCheckinDay != 0 && !data.isReceivedDailyBonusToday);
}

}  // namespace tenfold
