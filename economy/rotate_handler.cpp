#include "economy/rotate_handler.h"

#include <algorithm>
#include <string>

#include "board/shape_storage.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/shape_rotate_icon.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/game_sound_manager.h"
#include "ui/press_effect.h"

namespace tenfold {

void RotateHandler::OnEnable() {
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { OnGameDataLoaded(); });
    _subscriptions.Add(GameEvents::OnRotateChange, [this] { OnRotateChange(); });
    _subscriptions.Add(GameEvents::OnRotateCompleteAndRemoveKeys,
                       [this](int n) { OnRotateCompleteAndRemoveKeys(n); });
}

void RotateHandler::OnDisable() {
    _subscriptions.Clear();
}

void RotateHandler::OnGameDataLoaded() {
    RefreshFromRecord();
}

void RotateHandler::OnRotateChange() {
    RefreshFromRecord();
}

// With rotations left, Disable returns to Normal and Clicked stays as it is. With none left the
// button is disabled, and a mode that was on is ended too.
void RotateHandler::RefreshFromRecord() {
    ShowCount();
    if (GameManager::CurrentGameData().numberOfRotation > 0) {
        // The button shows the mode the pieces are in: a reward during rotate mode keeps it on.
        if (rotateState != State::Clicked) SetNormalRotateButton();
        return;
    }
    // Read before SetDisableRotateButton overwrites rotateState; afterwards there would be no way
    // to tell that the mode was on.
    const bool wasOn = rotateState == State::Clicked;
    SetDisableRotateButton();
    if (wasOn) SwitchModeOff();
}

void RotateHandler::SwitchModeOff() {
    if (shapeStorage) shapeStorage->OnClickRotateButton(false);
    if (shapeRotateIcon) shapeRotateIcon->OnClickRotateButton(false);
}

void RotateHandler::ShowCount() {
    if (numberOfRotation)
        numberOfRotation->text = std::to_string(GameManager::CurrentGameData().numberOfRotation);
}

void RotateHandler::ShowLook(bool normal, bool clicked, bool disabled) {
    if (normalImage) normalImage->SetActive(normal);
    if (clickedImage) clickedImage->SetActive(clicked);
    if (disableImage) disableImage->SetActive(disabled);
}

void RotateHandler::SetNormalRotateButton() {
    rotateState = State::Normal;
    ShowLook(true, false, false);
}

void RotateHandler::SetDisableRotateButton() {
    rotateState = State::Disable;
    ShowLook(false, false, true);
}

void RotateHandler::OnPress() {
    if (!_isPressAnimtaionComplete) return;
    // Locked at once: a second tap may come before the punch's first step.
    _isPressAnimtaionComplete = false;
    engine::Tween punch =
        GetEngine().Tweens().PunchScale(GetNode(), {-0.2f, -0.2f, -0.2f}, 0.25f, 10, 1);
    punch.SetLink(*this).OnStart([this] { _isPressAnimtaionComplete = false; });
    punch.SetLink(*this).OnComplete([this] { _isPressAnimtaionComplete = true; });
}

void RotateHandler::OnPointerClick(const engine::PointerEvent& e) {
    (void)e;
    if (rotateState == State::Disable) {
        PlayRefusedEffect(*this, GetNode(), _isPressAnimtaionComplete);
        return;
    }
    // Covers a Normal button whose record has run out without a refresh. Clicked is not tested, so
    // a tap can still leave the mode when the count is zero.
    if (rotateState == State::Normal && GameManager::CurrentGameData().numberOfRotation <= 0) {
        SetDisableRotateButton();
        PlayRefusedEffect(*this, GetNode(), _isPressAnimtaionComplete);
        return;
    }
    OnPress();
    GameEvents::PlaySound("Button", GameSoundManager::SOUND_VOLUMN, false);
    // From Normal, isClicked is true: the state becomes Clicked and the looks are (false, true,
    // false). From Clicked it is false and the tap goes back to Normal. Switching costs nothing
    // here; the count drops when a piece lands.
    const bool isClicked = rotateState == State::Normal;
    rotateState = isClicked ? State::Clicked : State::Normal;
    ShowLook(!isClicked, isClicked, false);
    if (shapeStorage) shapeStorage->OnClickRotateButton(isClicked);
    if (shapeRotateIcon) shapeRotateIcon->OnClickRotateButton(isClicked);
}

void RotateHandler::OnRotateCompleteAndRemoveKeys(int numberKeysRemove) {
    (void)numberKeysRemove;  // always one rotation per landed piece
    // Saved by the placement that raised this, right after.
    GameData& data = GameManager::CurrentGameData();
    // Writes through the reference into the current record. The clamp keeps the count from going
    // negative: 1 becomes 0, and 0 stays 0.
    data.numberOfRotation = std::max(0, data.numberOfRotation - 1);
    ShowCount();
    // With rotations left the state is untouched, so rotate mode stays on for the next piece.
    if (data.numberOfRotation > 0) return;
    SetDisableRotateButton();
    SwitchModeOff();
}

}  // namespace tenfold
