/*
 * Stores a clamped value and shows it through the fill node's anchors; SetNormalizedValue goes
 * through SetValue too.
 */
#include "engine/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

void Slider::SetValue(float value) {
    // Ordering the limits first allows a reversed range, since std::clamp needs a low bound that
    // is not above the high one.
    float v = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    const bool changed = v != _value;
    _value = v;
    Refresh();
    // Raised last, so handlers see the new value and the refreshed fill.
    if (changed) onValueChanged.Raise(v);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::Refresh() {
    if (!fillRect) return;
    // The fill stretches from the left edge to the value's fraction of the parent's width.
    fillRect->transform.anchorMin = {0, 0};
    fillRect->transform.anchorMax = {NormalizedValue(), 1};
    fillRect->transform.size = {0, 0};
    fillRect->transform.localPosition = {0, 0, fillRect->transform.localPosition.z};
}

}  // namespace engine
