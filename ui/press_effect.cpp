/*
 * Plays the shared button sounds and runs the punch and shake as routines on the owner. A routine
 * lowers the caller's flag, waits for its tween, and relies on a scope guard to restore the node
 * and flag. Node and flag are held by pointer, so both must outlive the routine.
 */
#include "ui/press_effect.h"

#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "ui/sound_request.h"

namespace tenfold {

namespace {

engine::Routine PressEffect(engine::Node* target, bool* isComplete) {
    engine::Tween punch =
        target->GetEngine().Tweens().PunchScale(*target, {-0.2f, -0.2f, -0.2f}, 0.25f, 10, 1);
    *isComplete = false;
    // A button hidden mid-punch must come back at its normal size and accept presses again.
    engine::ScopeGuard restore([punch, isComplete]() mutable {
        punch.Kill(true);
        *isComplete = true;
    });
    co_await engine::WaitUntil([punch] { return !punch.IsActive(); });
}

engine::Routine RefusedEffect(engine::Node* target, bool* isComplete) {
    // Read before the shake moves the node. The flag blocks a second shake meanwhile, which would
    // otherwise save a displaced x as the resting place.
    const float startX = target->transform.localPosition.x;
    engine::Tween shake =
        target->GetEngine().Tweens().PunchPosition(*target, {14, 0, 0}, 0.3f, 12, 1);
    *isComplete = false;
    engine::ScopeGuard restore([shake, isComplete, target, startX]() mutable {
        shake.Kill(false);
        target->transform.localPosition.x = startX;
        *isComplete = true;
    });
    co_await engine::WaitUntil([shake] { return !shake.IsActive(); });
}

}  // namespace

void PlayRefusedEffect(engine::Component& owner, engine::Node& target, bool& isComplete) {
    // Comes before the check, so a tap during a running shake still knocks.
    PlaySoundRequest{}("Locked", 1.0f, false);
    if (!isComplete || !owner.IsActiveAndEnabled()) return;
    owner.StartRoutine(RefusedEffect(&target, &isComplete));
}

void PlayPressEffect(engine::Component& owner, engine::Node& target, bool& isComplete) {
    if (!isComplete || !owner.IsActiveAndEnabled()) return;
    owner.StartRoutine(PressEffect(&target, &isComplete));
}

void PlayButtonSound() {
    PlaySoundRequest{}("Button", 1.0f, false);
}

}  // namespace tenfold
