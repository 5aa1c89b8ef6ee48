/*
 * Two flags govern the button: whether a case can be opened, handed in through OnCanOpenCase, and
 * whether a popup is up, followed on the event bus while the component is enabled. The front glow
 * needs both to be favourable. A press needs them too, checks the record again, then buys, saves,
 * announces the purchase and starts the opening.
 */
#include "economy/home_case_button.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/case_price.h"
#include "economy/home_case_controller.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "ui/press_effect.h"

namespace tenfold {

void HomeCaseButton::OnEnable() {
    _subscriptions.Add(GameEvents::OnPopupShow, [this](bool isShow) { OnPopupShow(isShow); });
}

void HomeCaseButton::OnDisable() {
    _subscriptions.Clear();
}

void HomeCaseButton::OnCanOpenCase(bool canOpen) {
    _isCanOpenCase = canOpen;
    if (canOpen) {
        // This spin loops without end, so a repeated true must kill the running one before
        // starting another on the same node.
        _tween.Kill();
        if (lightBack) {
            lightBack->SetActive(true);
            lightBack->transform.localRotation = 0;
            _tween = GetEngine()
                         .Tweens()
                         .LocalRotate(*lightBack, -180, 2)
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Restart);
        }
    } else if (lightBack) {
        lightBack->SetActive(false);
    }
    ShowLightFront();
}

void HomeCaseButton::OnPointerClick(const engine::PointerEvent&) {
    OnPress();
}

void HomeCaseButton::OnPress() {
    GameData& data = GameManager::CurrentGameData();
    // The record is checked too: a stale lit state must not drive the keys below zero.
    if (!_canClickCase) return;  // a popup is up
    if (!_isCanOpenCase || !CanOpenCase(data)) {
        PlayRefusedEffect(*this, GetNode(), _isPressAnimtaionComplete);
        return;
    }
    // Taken before BuyCase changes the record, so the event reports real differences: keys going
    // from 120 to 20 are announced as 100 spent.
    const std::int64_t keysBefore = data.keys;
    const int rotationsBefore = data.numberOfRotation;
    BuyCase(data);
    // Saved ahead of the events and the opening, so the purchase is stored before anything reacts
    // to it.
    GameManager::SaveGameData();
    GameEvents::OnCaseBought(keysBefore - data.keys, data.numberOfRotation - rotationsBefore);
    // Every home-screen view refreshes from the record.
    GameEvents::OnGameDataLoaded();
    PlayButtonSound();
    if (homeCaseController) homeCaseController->OnOpenCase();
    PlayPressEffect(*this, GetNode(), _isPressAnimtaionComplete);
}

void HomeCaseButton::OnPopupShow(bool isShow) {
    _canClickCase = !isShow;
    ShowLightFront();
}

void HomeCaseButton::ShowLightFront() {
    if (lightFront) lightFront->SetActive(_canClickCase && _isCanOpenCase);
}

}  // namespace tenfold
