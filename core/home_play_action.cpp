/*
 * Swaps the play button's two images while it is held and, on a click, runs a punch-scale tween
 * whose end starts the routine that loads the "Game" scene. _isPressAnimtaionComplete ties the
 * steps together: the tween's start clears it, its end or a disable sets it, and a click starts a
 * new tween only while it is set.
 */
#include "core/home_play_action.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold {

void HomePlayAction::Start() {
    _homePlayState = State::Normal;
}

void HomePlayAction::OnDisable() {
    // The tween dies with the scene; a later show must accept taps again.
    GetEngine().Tweens().Kill(GetNode());
    _isPressAnimtaionComplete = true;
}

void HomePlayAction::ShowPressed(bool pressed) {
    _homePlayState = pressed ? State::Pressed : State::Normal;
    if (normalImage) normalImage->GetNode().SetActive(!pressed);
    if (clickedImage) clickedImage->GetNode().SetActive(pressed);
}

void HomePlayAction::OnPointerDown(const engine::PointerEvent&) {
    ShowPressed(true);
}

void HomePlayAction::OnPointerUp(const engine::PointerEvent&) {
    ShowPressed(false);
}

void HomePlayAction::OnPointerClick(const engine::PointerEvent&) {
    if (_isPressAnimtaionComplete) {
        auto tween =
            GetEngine().Tweens().PunchScale(GetNode(), {-0.2f, -0.2f, -0.2f}, 0.25f, 10, 1);
        tween.SetLink(*this).OnStart([this] { _isPressAnimtaionComplete = false; });
        tween.SetLink(*this).OnComplete([this] {
            _isPressAnimtaionComplete = true;
            // A button hidden by now must not change the scene.
            if (IsActiveAndEnabled()) StartRoutine(LoadGameScene());
        });
    }
    // Outside the check, so a tap during a running effect still sounds.
    GameEvents::PlaySound.Raise("Button", 1.0f, false);
}

engine::Routine HomePlayAction::LoadGameScene() {
    co_await engine::WaitSeconds(0.25);
    GameManager::LoadScene("Game");
}

}  // namespace tenfold
