#pragma once
// A case opening: the case flies from its button to the middle over a dim layer, opens with a
// spinning light and shows the rotations won. The home screen and the game screen announce it
// differently, through the two hooks.

#include <string_view>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace engine {
class Graphic;
class Node;
}  // namespace engine

namespace tenfold {

class CaseOpening : public engine::Component {
public:
    /// Where the case starts (its world position).
    engine::Node* caseStartPosition = nullptr;
    /// The case drawn on its button: it is the case that flies, so it leaves the button for the
    /// opening (none: nothing to hide).
    engine::Graphic* restingCase = nullptr;
    /// Where the case lands, in this node's space.
    engine::Vec3 centerPosition{};
    /// The dimming layer.
    engine::Prefab dim;
    /// The case: children "ChestNotOpen", "ChestOpened", "LightBack".
    engine::Prefab chest;
    /// The "+N" label, with one text child.
    engine::Prefab rotateObject;

    /// Plays the opening; the purchase was already made.
    void OnOpenCase();

    /// The case copy of the opening under way, or null.
    engine::Node* CurrentCase() const { return _chestObject; }

protected:
    /// An opening starts (also one that has nothing to show).
    virtual void OpeningStarted() = 0;
    /// The opening is over.
    virtual void OpeningEnded() = 0;

private:
    struct Copy {
        engine::Node* root = nullptr;
        engine::Node* dim = nullptr;
        engine::Node* notOpen = nullptr;
        engine::Node* opened = nullptr;
        engine::Node* light = nullptr;
    };

    void JustOpenChest(const Copy& copy);
    void ShowRotateAnimation(int numberRotation);
    static engine::Node* GetChildWithName(engine::Node* obj, std::string_view name);

    engine::Node* _dim = nullptr;
    engine::Node* _chestNotOpen = nullptr;
    engine::Node* _chestOpen = nullptr;
    engine::Node* _lightBack = nullptr;
    engine::Node* _chestObject = nullptr;
};

}  // namespace tenfold
