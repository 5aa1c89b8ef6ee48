/*
 * Turns game events into vibration pulses while the component is enabled; disabling drops the
 * subscriptions, so enabling it again doesn't double the pulses.
 */
#include "session/game_haptics.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "platform/platform.h"

namespace tenfold {

void GameHaptics::OnEnable() {
    _subscriptions.Add(GameEvents::SetShapeInActivate, [this] { Pulse(false); });
    _subscriptions.Add(GameEvents::OnShowCompleteLineScore, [this](Position, int) { Pulse(true); });
    _subscriptions.Add(GameEvents::GameOver, [this] { Pulse(true); });
}

void GameHaptics::OnDisable() {
    _subscriptions.Clear();
}

void GameHaptics::Pulse(bool strong) const {
    // Checked at each pulse, so a changed sound switch counts from the next event.
    if (_background || !GameManager::CurrentGameData().isSoundOn) return;
    platform::GetHaptics().Pulse(strong ? platform::HapticPulse::Strong
                                        : platform::HapticPulse::Light);
}

}  // namespace tenfold
