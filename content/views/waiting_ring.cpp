/*
 * Builds the waiting ring from a decorating image, which lets taps through, and a Loading
 * component on the same node.
 */
#include "content/views/waiting_ring.h"

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "core/loading.h"
#include "engine/image.h"
#include "engine/node.h"

namespace tenfold::content {

namespace {

// A gap in the ring, so that its turning shows.
constexpr float kRingArc = 0.75f;

}  // namespace

engine::Node& AddWaitingRing(engine::Node& parent, std::string name, engine::Vec2 at,
                             engine::Vec2 size, engine::Color color) {
    engine::Node& ring = Place(parent, std::move(name), at, size);
    engine::Image& image = AddImage(ring, sprites::kRing, color);
    // The radial fill draws only part of the circle: 0.75 shows 270 degrees and leaves a gap of
    // 90.
    image.fillMethod = engine::FillMethod::Radial360;
    image.fillAmount = kRingArc;
    ring.AddComponent<Loading>();
    return ring;
}

}  // namespace tenfold::content
