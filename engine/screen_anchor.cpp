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
    if (edge == Edge::Fill) {
        node.transform.size = mapping.CanvasSize();
        return;
    }
    const float shift = edge == Edge::Top ? mapping.SafeTopY() - kCanvasHeight / 2
                                          : mapping.SafeBottomY() + kCanvasHeight / 2;
    node.transform.localPosition.y += shift - _shift;
    _shift = shift;
}

}  // namespace engine
