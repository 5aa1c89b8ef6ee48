#pragma once
// The "+N" gain animations for keys and rotations.

#include <string_view>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class Node;
}

namespace tenfold {

class AnimationGetKeyAndRotation final : public engine::Component {
public:
    /// Panel with the children "KeyIcon" and "Text".
    engine::Node* addKeyAnimation = nullptr;
    /// Panel with the children "RotateIcon" and "Text".
    engine::Node* addRotateAnimation = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    /// Plays "+keyNumber" on the key panel.
    void OnShowAddKeyAnimation(int keyNumber);
    /// Plays "+rotateNumber" on the rotation panel.
    void OnShowAddRotateAnimation(int rotateNumber);
    /// The direct child of that name, or null.
    static engine::Node* GetChildWithName(engine::Node* obj, std::string_view name);

private:
    void Play(engine::Node* panel, engine::Node* other, std::string_view iconName, int number);
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
