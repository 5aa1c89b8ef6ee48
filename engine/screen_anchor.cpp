/*
 * Keeps the enabled anchors in a list held by the engine and lays a node out from the window's
 * mapping, at once when enabled. Top and Bottom apply only the change since their last shift, so
 * repeated layouts do not add up.
 */
#include "engine/screen_anchor.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"

namespace engine {

void ScreenAnchor::OnEnable() {
    GetEngine()._screenAnchors.push_back(this);
    Apply(GetEngine().Mapping());
}

void ScreenAnchor::OnDisable() {
    auto& anchors = GetEngine()._screenAnchors;
    anchors.erase(std::remove(anchors.begin(), anchors.end(), this), anchors.end());
}

void ScreenAnchor::Apply(const ScreenMapping& mapping) {
    Node& node = GetNode();
    if (edge == Edge::None) {
        if (onLayout) onLayout(mapping);
        return;
    }
    if (edge == Edge::Fill) {
        node.transform.size = mapping.CanvasSize();
        return;
    }
    const float shift = edge == Edge::Top ? mapping.SafeTopY() - kCanvasHeight / 2
                                          : mapping.SafeBottomY() + kCanvasHeight / 2;
    // With a canvas height of 1920, a safe top at 1060 gives a shift of 100; if it later becomes
    // 1000, the shift is 40 and dy is -60.
    const float dy = shift - _shift;
    node.transform.localPosition.y += dy;
    _shift = shift;
    if (dy != 0 && onMoved) onMoved(dy);
}

void KeepInsideWindow(Node& node) {
    const Vec2 half = node.GetEngine().Mapping().CanvasSize() * 0.5f;
    float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
    for (Vec2 c : node.WorldCorners()) {
        xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
        yMin = std::min(yMin, c.y), yMax = std::max(yMax, c.y);
    }
    auto shift = [](float lo, float hi, float limit) {
        // A span larger than the window is left alone; with limit 540, a span of 500 to 600 moves
        // by -60.
        if (hi - lo > 2 * limit) return 0.0f;
        return lo < -limit ? -limit - lo : hi > limit ? limit - hi : 0.0f;
    };
    Vec3 world = node.WorldPosition();
    world.x += shift(xMin, xMax, half.x);
    world.y += shift(yMin, yMax, half.y);
    node.SetWorldPosition(world);
}

}  // namespace engine
