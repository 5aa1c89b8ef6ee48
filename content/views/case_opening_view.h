#pragma once
// The looks a case opening copies, the same on the home screen and in the game.

#include "engine/math.h"

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace tenfold {
class CaseOpening;
}

namespace tenfold::content {

/// Sets the opening up: the case flies from `button` (leaving `restingCase` there) to `centre`,
/// with its templates: the screen dim, the case with its light and the "+N" rotations label.
void SetUpCaseOpening(CaseOpening& opening, engine::Node& button, engine::Graphic& restingCase,
                      engine::Vec3 centre);

}  // namespace tenfold::content
