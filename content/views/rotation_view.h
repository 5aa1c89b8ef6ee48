#pragma once
// The rotate button beside the tray with its count, the rotate icons over the pieces, the
// "-1" floater and the more-rotations popup of the "Game" scene. Build it after the board.

namespace engine {
class Node;
}

namespace tenfold {
class RotateHandler;
}

namespace tenfold::content {

/// Where the rotate button sits on the canvas.
inline constexpr float kRotateButtonX = -400;
inline constexpr float kRotateButtonY = -860;

/// Builds the rotation controls under `parent` (the full-canvas root holding "Shapes") and
/// returns the rotate button.
RotateHandler& BuildRotationView(engine::Node& parent);

}  // namespace tenfold::content
