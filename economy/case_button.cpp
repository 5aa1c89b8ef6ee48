#include "economy/case_button.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/open_case_handler.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/press_effect.h"

namespace tenfold {

namespace {

// The keys reach the price; a price of 0 or less would make cases free, so it never opens.
bool CanOpen(const GameData& data) {
    if (data.keysToOpenChest <= 0) return false;
    return static_cast<float>(data.keys) / static_cast<float>(data.keysToOpenChest) >= 1.0f;
}

}  // namespace

void CaseButton::OnEnable() {
    Refresh();
    // The scene wakes before its record is read; a label from the old record would be wrong.
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { Refresh(); });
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
    OnCanOpenCase(CanOpen(data));
}

void CaseButton::OnCanOpenCase(bool canOpen) {
    _isCanOpenCase = canOpen;
    if (!lightBack) return;
    if (canOpen) {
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
    if (!_isCanOpenCase || !CanOpen(data)) {
        PlayRefusedEffect(*this, GetNode(), _isPressAnimtaionComplete);
        return;
    }
    data.keys -= data.keysToOpenChest;
    data.numberOfRotation += data.rotatesGetFromChest;
    GameManager::SaveGameData();
    PlayButtonSound();
    if (openCaseHandler)
        openCaseHandler->OnOpenCase();
    else
        IsRunningAnimation(false);  // no opening to wait for: refresh at once
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
}

}  // namespace tenfold
