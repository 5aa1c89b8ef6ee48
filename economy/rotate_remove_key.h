#pragma once
// The "-1" label that floats up from the rotate button when a rotation is spent.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace engine {
class Text;
}

namespace tenfold {

class RotateRemoveKey final : public engine::Component {
public:
    /// The label's rest position (local).
    engine::Vec3 firstPosition{};
    /// The end of its float (local).
    engine::Vec3 lastPosition{};
    /// The label's text, on the same object.
    engine::Text* numberKeyRemoveText = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Plays the float; the payload is not used.
    void OnRotateCompleteAndRemoveKeys(int numberKeysRemove);

private:
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
