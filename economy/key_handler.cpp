#include "economy/key_handler.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/text.h"
#include "platform/platform.h"

namespace tenfold {

void KeyHandler::OnEnable() {
    // A counter shown later (inside a popup) must not show the count of when it was built.
    ShowKeys();
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { OnGameDataLoaded(); });
    _subscriptions.Add(GameEvents::OnKeyChange, [this] { OnKeyChange(); });
    _subscriptions.Add(GameEvents::OnAddKey, [this](std::int64_t keys) { OnAddKey(keys); });
}

void KeyHandler::OnDisable() {
    _subscriptions.Clear();
}

void KeyHandler::ShowKeys() {
    if (keyUI) keyUI->text = std::to_string(GameManager::CurrentGameData().keys);
}

void KeyHandler::OnGameDataLoaded() {
    ShowKeys();
}

void KeyHandler::OnKeyChange() {
    ShowKeys();
}

void KeyHandler::OnAddKey(std::int64_t keys) {
    platform::GetLog().Info("AAA AddKey: " + std::to_string(keys));
    GameManager::OnAddKey(keys);
    ShowKeys();
}

}  // namespace tenfold
