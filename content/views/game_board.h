#pragma once
// The board, the tray of three pieces and the hold frame of the "Game" scene, wired together
// the way a scene file would: positions, sizes, sprites and references.
//
// The parent is expected to sit at the canvas origin with scale 1 (the scene's canvas root),
// so the layout below is in canvas units.

#include "engine/math.h"

namespace engine {
class Node;
}

namespace tenfold {
class ShapeData;
}

namespace tenfold::content {

/// Centre of the 10 x 10 board.
inline constexpr engine::Vec2 kBoardCentre{0, 100};
/// Distance between neighbouring board cells (cell size plus gap).
inline constexpr float kBoardPitch = 100;
/// Where the tray's pieces hang (the parent of "Shape1" ... "ShapeSaved").
inline constexpr engine::Vec2 kTrayOrigin{-140, -650};
/// Rest x of the three tray slots, relative to the tray origin.
inline constexpr float kTraySlotX[3] = {-280, -25, 230};
/// The hold frame's spot, relative to the tray origin (its piece rests there too).
inline constexpr float kHoldFrameX = 485.5f;
/// How far above the finger a held piece sits, in canvas units: offset.y + kTrayOrigin.y.
inline constexpr float kHeldPieceLift = 250;

/// Builds "Grid" (100 cells from a template), the tray with "Shape1", "Shape2", "Shape3" and
/// the hold frame with "ShapeSaved" under `parent`, with every reference between them set.
void BuildGameBoard(engine::Node& parent);

/// The canvas point at the centre of board cell `index` (row * 10 + column), as the layout
/// places the board for the live engine's window.
engine::Vec2 BoardCellCentre(int index);

/// Canvas units between neighbouring cells of the live board (kBoardPitch times its scale).
float BoardPitch();

/// Where a pointer holding a piece of this definition must be released so that the top-left
/// cell of its box lies over board cell `index`.
engine::Vec2 PointerToDropAt(const ShapeData& shape, int index);

}  // namespace tenfold::content
