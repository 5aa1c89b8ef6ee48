/*
 * Turns the calendar's state into one tile's look and taps into claims. A refresh event rewrites
 * the labels, then picks the look and stores in canClick whether a tap would pay. OnPointerClick
 * relies on that stored answer and runs the onClick actions, which do the claiming, as the tile
 * itself never writes the record.
 */
#include "economy/checkin_block.h"

#include <cstddef>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/checkin_calendar.h"
#include "platform/platform.h"
#include "ui/press_effect.h"

namespace tenfold {

void CheckinBlock::OnEnable() {
    _subscriptions.Add(GameEvents::OnUpdateCheckinUI, [this] { OnUpdateCheckinUI(); });
}

void CheckinBlock::OnDisable() {
    _subscriptions.Clear();
}

void CheckinBlock::OnUpdateCheckinUI() {
    UpdateKeyNumber();
    UpdateCheckinUIType();
}

void CheckinBlock::UpdateKeyNumber() {
    // A tile with no valid day keeps the text it has.
    if (index < 1 || index > checkin::kDays) return;
    const std::string label =
        checkin::KeysLabel(checkin::KeysOfDay(GameManager::CurrentGameData(), index));
    for (engine::Text* text : {comingKeys, missingKeys, completeKeys, availableKeys})
        if (text) text->text = label;
}

void CheckinBlock::UpdateCheckinUIType() {
    const GameData& data = GameManager::CurrentGameData();
    // Can be 8 once the week is finished, which sends all seven tiles through the past branch.
    const int c = checkin::ShownCurrentDay(data);
    if (index < c) {
        canClick = false;
        // History counts from 0: tile 2 reads entry 1. With no such entry the look stays as it
        // was.
        const int entry = index - 1;
        if (entry < 0 || static_cast<std::size_t>(entry) >= data.checkinHistory.size()) return;
        Show(data.checkinHistory[static_cast<std::size_t>(entry)] ? complete : missing);
    } else if (index == c) {
        // Only a tile that a tap would pay looks claimable (after the clock moved back, today's
        // tile waits as a day to come).
        canClick = checkin::CanClaim(data, index, platform::GetClock().LocalNow().Date());
        Show(data.isReceivedDailyBonusToday ? complete : canClick ? available : coming);
    } else {
        canClick = false;
        Show(coming);
    }
}

void CheckinBlock::OnPointerClick(const engine::PointerEvent&) {
    if (!canClick) {
        PlayRefusedEffect(*this, GetNode(), _isPressAnimtaionComplete);
        return;
    }
    PlayButtonSound();
    OnPress();
    // The claim refreshes every tile; run a copy in case it rebuilds the handlers.
    const std::vector<std::function<void()>> actions = onClick;
    for (const auto& action : actions)
        if (action) action();
}

void CheckinBlock::OnPress() {
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
}

void CheckinBlock::Show(engine::Node* shown) {
    // Activates the chosen look and hides the rest; a null argument hides them all.
    for (engine::Node* look : {coming, missing, complete, available})
        if (look) look->SetActive(look == shown);
}

}  // namespace tenfold
