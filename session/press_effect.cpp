#include "session/press_effect.h"

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace tenfold {

namespace {

engine::Routine PressEffect(engine::Node* target, bool* isComplete) {
    engine::Tween punch =
        target->GetEngine().Tweens().PunchScale(*target, {-0.2f, -0.2f, -0.2f}, 0.25f, 10, 1);
    *isComplete = false;
    // A button hidden mid-punch must come back at its normal size and accept presses again.
    engine::ScopeGuard restore([punch, isComplete]() mutable {
        // Completes the punch rather than freezing it, which brings the scale back to where it
        // started.
        punch.Kill(true);
        *isComplete = true;
    });
    co_await engine::WaitUntil([punch] { return !punch.IsActive(); });
}

}  // namespace

void PlayPressEffect(engine::Component& owner, engine::Node& target, bool& isComplete) {
    if (!isComplete || !owner.IsActiveAndEnabled()) return;
    owner.StartRoutine(PressEffect(&target, &isComplete));
}

void PlayButtonSound() {
    GameEvents::PlaySound("Button", 1.0f, false);
}

}  // namespace tenfold
