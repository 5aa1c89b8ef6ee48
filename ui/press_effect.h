#pragma once
// The press feedback every button of the game shares: the click sound and the punch-scale, and
// the answer to a tap that does nothing.

#include "engine/component.h"
#include "engine/node.h"

namespace tenfold {

/// Punches the node's scale by -0.2 on each axis over 0.25 s (vibrato 10, elasticity 1), unless
/// `isComplete` (the button's _isPressAnimtaionComplete) says an effect already runs. The flag is
/// false while the punch runs and comes back when it ends or when `owner` goes inactive.
void PlayPressEffect(engine::Component& owner, engine::Node& target, bool& isComplete);

/// Answers a tap that does nothing (a locked case, a tile that pays nothing, a disabled button):
/// the "Locked" knock and a short sideways shake of `target`, which ends where it started even
/// when `owner` goes inactive. `isComplete` guards it like the press effect.
void PlayRefusedEffect(engine::Component& owner, engine::Node& target, bool& isComplete);

/// Requests the click every button plays: "Button" at volume 1, no loop.
void PlayButtonSound();

}  // namespace tenfold
