/*
 * Drives the tutorial's hand, instruction line and closing banner from game events. Showing or
 * punching the hand replaces the single looping tween and marks the hand as guiding. Update then
 * toggles the hand's visibility while a piece is dragged, without touching that tween. Hiding the
 * hand ends the guiding, so a piece returning later cannot bring it back.
 */
#include "session/tutorial_controller.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/celebration_queue.h"
#include "session/piece_tray.h"

namespace tenfold {

void TutorialController::OnEnable() {
    _subscriptions.Add(GameEvents::OnShowHand,
                       [this](Position from, Position to) { OnShowHand(from, to); });
    _subscriptions.Add(GameEvents::OnPunchHand, [this](Position at) { OnPunchHand(at); });
    _subscriptions.Add(GameEvents::OnHideHand, [this] { OnHideHand(); });
    _subscriptions.Add(GameEvents::OnShowLetsStart, [this] { OnShowLetsStart(); });
    _subscriptions.Add(GameEvents::OnHideLetsStart, [this] { OnHideLetsStart(); });
}

void TutorialController::OnDisable() {
    _subscriptions.Clear();
}

// Step 4 needs two lines because it has two phases: OnPunchHand passes true for the tap,
// OnShowHand passes false for the drag. The other steps ignore the flag.
const char* TutorialController::InstructionFor(int step, bool pointing) {
    switch (step) {
        case 4:
            return pointing ? "Tap rotate, then the piece" : "Now drag it onto the glowing cells";
        case 5:
            return "Drop the piece in the hold frame";
        default:
            return "Drag the piece onto the glowing cells";
    }
}

void TutorialController::ShowInstruction(bool pointing) {
    if (!instruction) return;
    instruction->text =
        InstructionFor(GameManager::CurrentGameData().currentTutorialStep, pointing);
    instruction->GetNode().SetActive(true);
}

void TutorialController::Update(float) {
    if (!hand || !shapeStorage || !_guiding) return;
    const bool dragging = shapeStorage->IsAPieceAwayFromTray();
    // Acts on a change of state alone, so SetActive is not called every frame.
    if (dragging == _stepAside) return;
    _stepAside = dragging;
    // The looping tween keeps running, so the hand comes back where it would be.
    hand->SetActive(!dragging);
}

void TutorialController::OnShowHand(Position from, Position to) {
    if (!hand) return;
    // Two endless tweens on one hand would fight over its position.
    _tween.Kill();
    _guiding = true;
    _stepAside = false;
    ShowInstruction(false);
    hand->SetActive(true);
    hand->SetWorldPosition(from);
    // Restart makes the hand jump back to its start after each 1.5 s pass instead of gliding
    // backwards.
    _tween = GetEngine()
                 .Tweens()
                 .Move(*hand, to, 1.5f)
                 .SetEase(engine::Ease::Linear)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialController::OnPunchHand(Position position) {
    if (!hand) return;
    // A move still looping would carry the hand away from the spot it should mark.
    _tween.Kill();
    _guiding = true;
    _stepAside = false;
    ShowInstruction(true);
    hand->SetActive(true);
    hand->SetWorldPosition(position);
    _tween = GetEngine()
                 .Tweens()
                 .Scale(*hand, 0.8f, 1)
                 .SetEase(engine::Ease::OutBack)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void TutorialController::OnHideHand() {
    _tween.Kill();
    _guiding = _stepAside = false;
    if (instruction) instruction->GetNode().SetActive(false);
    if (!hand) return;
    // A pulse killed halfway leaves the hand at, say, 0.9. OnShowHand sets no scale, so full size
    // is restored here.
    hand->transform.localScale = {1, 1, 1};
    hand->SetActive(false);
}

// Null both when no banner is set and when the banner holds no text.
engine::Text* TutorialController::BannerText() const {
    return letsStart ? letsStart->GetComponentInChildren<engine::Text>() : nullptr;
}

void TutorialController::OnShowLetsStart() {
    if (!letsStart) return;
    // A combo still fading from the last step would lie under the banner.
    if (celebrations) celebrations->CutShort();
    auto& tweens = GetEngine().Tweens();
    letsStart->SetActive(true);
    letsStart->transform.localScale = {0.01f, 0.01f, 0.01f};
    engine::Sequence banner = tweens.NewSequence();
    // The scale is joined to this fade, so both run over the same 1.5 s. Without a text the scale
    // is the sequence's sole tween.
    if (engine::Text* text = BannerText()) banner.Append(tweens.Fade(*text, 1, 1.5f));
    banner.Join(tweens.Scale(*letsStart, 1, 1.5f).SetEase(engine::Ease::InOutBack));
}

void TutorialController::OnHideLetsStart() {
    if (letsStart) letsStart->SetActive(false);
}

}  // namespace tenfold
