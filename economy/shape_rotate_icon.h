#pragma once
// The spinning rotate icons over the pieces while rotate mode is on, one per piece position
// (the three tray slots and the hold frame).

#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/tween.h"

namespace engine {
class Node;
}

namespace tenfold {

class Shape;

class ShapeRotateIcon final : public engine::Component {
public:
    /// Icon objects by piece position (0-2 tray, 3 hold frame).
    std::vector<engine::Node*> shapeRotateIcons;
    /// Piece objects in the same order.
    std::vector<Shape*> shapes;

    void OnEnable() override;
    void OnDisable() override;

    /// Shows and spins the icons, or stops and hides them.
    void OnClickRotateButton(bool isClicked);
    /// Spins every icon and shows those over a present piece.
    void ShowRotateIcon();
    /// Stops the spin and hides the icons of shown pieces.
    void HideRotateIcon();
    /// Kills every spin tween.
    void StopAnimation();
    /// The icon's bounce, unless one is running.
    void OnPress(engine::Node& shapeIcon);
    /// A piece starts a turn.
    void OnClickShape(int index);
    /// A piece is back at rest or rebuilt in rotate mode.
    void OnShowShapeIcon(int index);
    /// A piece is being dragged in rotate mode.
    void OnHideShapeIcon(int index);

    /// Spin tweens now running.
    const std::vector<engine::Tween>& RotateTweens() const { return _rotateTweens; }

private:
    engine::Node* IconAt(int index) const;
    bool HasShape(std::size_t index) const;

    std::vector<engine::Tween> _rotateTweens;
    bool _isPressAnimtaionComplete = true;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
