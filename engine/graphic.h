#pragma once
// What the renderer draws for a node: an image or a text. At most one per node.

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Graphic : public Component {
public:
    /// Tint (images) or text colour; alpha is the opacity.
    Color color = Color::White();
    /// Whether the pointer can hit this node's rectangle.
    bool raycastTarget = true;
};

}  // namespace engine
