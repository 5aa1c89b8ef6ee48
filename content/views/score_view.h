#pragma once
// The score area of the "Game" scene: the score and best-score displays, the combo badge and
// the floating award texts. Build it after the board so the badge and texts draw over it.

#include "engine/node.h"
#include "session/combo_controller.h"
#include "ui/type_scale.h"

namespace tenfold::content {

/// The floating points of a clear: their type size, and their box's height.
inline constexpr float kLineScoreFont = text_size::kDialogTitle;
inline constexpr float kLineScoreHeight = kLineScoreFont * 1.4f;

/// Builds the score area under `parent` (a full-canvas node) and returns the combo counter the
/// board reports its line completions to.
ComboController& BuildScoreArea(engine::Node& parent);

}  // namespace tenfold::content
