#pragma once
// A spinning busy indicator: turns its own rectangle at a steady speed.

#include "engine/component.h"
#include "engine/node.h"

namespace tenfold {

class Loading final : public engine::Component {
public:
    /// The component's own rectangle, taken before the first frame.
    engine::RectTransform* rectTransform = nullptr;
    /// Degrees per second, counter-clockwise.
    float rotateSpeed = 200;

    /// Takes the node's rectangle.
    void Start() override;
    /// Turns by rotateSpeed times the frame's scaled duration.
    void Update(float dt) override;
};

}  // namespace tenfold
