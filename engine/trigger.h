#pragma once
// A 2D box trigger area on a node. Each frame the trigger step reports to the components of
// both nodes OnTriggerEnter2D when two enabled boxes begin to overlap, OnTriggerStay2D on every
// later step while they do, and OnTriggerExit2D when they stop, also at once when either box is
// disabled, hidden or destroyed. Boxes whose edges only touch do not overlap. A rotated box is
// tested by its axis-aligned bounds in canvas space.

#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class BoxTrigger2D : public Component {
public:
    /// Box size in the node's local units (scaled with the node).
    Vec2 size{100, 100};
    /// Box centre relative to the node's pivot, local units.
    Vec2 offset{};

    /// The box's bounds in canvas space: min x, min y, max x, max y.
    void WorldBounds(float out[4]) const;
    /// The same, given the node's world matrix.
    void BoundsUnder(const Affine& world, float out[4]) const;
    /// Unique while the engine lives; orders contact pairs.
    std::uint32_t Id() const { return _id; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class TriggerWorld;
    std::uint32_t _id = 0;
    std::uint32_t _slot = 0;
    bool _registered = false;
};

}  // namespace engine
