#pragma once
// A slider: a value in [minValue, maxValue] shown by stretching a fill node from the left.

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

class Node;

class Slider : public Component {
public:
    float minValue = 0;
    float maxValue = 1;
    /// Round the value to whole numbers.
    bool wholeNumbers = false;
    /// The fill node (set by the scene): its anchors become
    /// [0, 0] .. [fraction, 1] with no size or position offset.
    Node* fillRect = nullptr;
    /// Raised when SetValue changes the value.
    Event<float> onValueChanged;

    float Value() const { return _value; }
    /// Clamps, stores and shows the value.
    void SetValue(float value);
    /// The value as a fraction of the range, 0..1.
    float NormalizedValue() const;
    /// Sets the value from a fraction of the range.
    void SetNormalizedValue(float fraction);

    void OnEnable() override { Refresh(); }

private:
    void Refresh();
    float _value = 0;
};

}  // namespace engine
