#include "economy/case_button.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/case_price.h"
#include "economy/open_case_handler.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "ui/press_effect.h"

namespace tenfold {

void CaseButton::OnEnable() {
    Refresh();
    // The scene wakes before its record is read; a label from the old record would be wrong.
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { Refresh(); });
    // Every change of the key count, as the key counter follows it: a chest that brings the
    // keys to the price lights the button at once.
    _subscriptions.Add(GameEvents::OnKeyChange, [this] { Refresh(); });
    _subscriptions.Add(GameEvents::OnAddKey, [this](std::int64_t) { Refresh(); });
}

void CaseButton::OnDisable() {
    _subscriptions.Clear();
}

void CaseButton::Start() {
    Refresh();
    if (openCaseHandler) openCaseHandler->SetOnIsRunningAnimationListener(_listener);
    _listener->Add([this](bool isRunning) { IsRunningAnimation(isRunning); });
}

void CaseButton::Refresh() {
    const GameData& data = GameManager::CurrentGameData();
    if (keyNumber) {
        std::string shown = "Keys: ";
        shown.append(std::to_string(data.keys))
            .append("/")
            .append(std::to_string(data.keysToOpenChest));
        keyNumber->text = std::move(shown);
    }
    OnCanOpenCase(CanOpenCase(data));
}

void CaseButton::OnCanOpenCase(bool canOpen) {
    _isCanOpenCase = canOpen;
    if (!lightBack) return;
    if (canOpen) {
        // Already lit: a refresh must not restart the spin.
        if (lightBack->ActiveSelf() && _tween.IsActive()) return;
        _tween.Kill();
        lightBack->SetActive(true);
        lightBack->transform.localRotation = 0;
        _tween = GetEngine()
                     .Tweens()
                     .LocalRotate(*lightBack, -180, 2)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Restart);
    } else {
        lightBack->SetActive(false);
    }
}

void CaseButton::IsRunningAnimation(bool isRunning) {
    _canClickCase = !isRunning;
    if (isRunning) return;
    GameEvents::OnRotateChange();
    GameEvents::OnKeyChange();
    Refresh();
}

void CaseButton::OnPointerClick(const engine::PointerEvent&) {
    OnPress();
}

void CaseButton::OnPress() {
    GameData& data = GameManager::CurrentGameData();
    // The record is checked too: keys spent since the last refresh must not go below zero.
    if (!_canClickCase) return;  // a popup is up
    if (!_isCanOpenCase || !CanOpenCase(data)) {
        PlayRefusedEffect(*this, GetNode(), _isPressAnimtaionComplete);
        return;
    }
    const std::int64_t keysBefore = data.keys;
    const int rotationsBefore = data.numberOfRotation;
    BuyCase(data);
    GameManager::SaveGameData();
    GameEvents::OnCaseBought(keysBefore - data.keys, data.numberOfRotation - rotationsBefore);
    PlayButtonSound();
    if (openCaseHandler)
        openCaseHandler->OnOpenCase();
    else
        IsRunningAnimation(false);  // no opening to wait for: refresh at once
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
}

}  // namespace tenfold
