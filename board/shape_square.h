#pragma once
// One visible cell of a piece: five alternative looks and a box trigger by which the board
// sees which of its cells the piece covers.

#include "engine/component.h"
#include "engine/tween.h"

namespace engine {
class Node;
class BoxTrigger2D;
}  // namespace engine

namespace tenfold {

class ShapeSquare final : public engine::Component {
public:
    // Looks, set by the piece's cell template; each is a child node shown or hidden.
    engine::Node* occupiedImage = nullptr;
    engine::Node* disableImage = nullptr;
    engine::Node* normalImage = nullptr;
    engine::Node* draggingImage = nullptr;
    engine::Node* draggingImageDisable = nullptr;
    /// The cell's trigger area.
    engine::BoxTrigger2D* trigger = nullptr;

    void Awake() override;

    /// Normal (or disabled) look, upright.
    void ResetShapeSquare(bool isShapeInValid);
    /// The look of a piece that fits nowhere.
    void SetDisable();
    /// The normal look.
    void UnSetDisable();
    /// The look while the piece is held.
    void SetDragging(bool isShapeInValid);
    /// Back from the held look.
    void UnSetDragging(bool isShapeInValid);
    /// Shows the cell and enables its trigger.
    void ActivateShape();
    /// Hides the cell and disables its trigger.
    void DeactivateShape();
    /// Turns the cell by +90 degrees at once (undoing the piece's clockwise turn on screen).
    engine::Tween RotateShapeSquare();
    /// A board cell under this one is occupied (no visible effect).
    void SetOccupied() {}
    /// This cell left an occupied board cell (no visible effect).
    void UnSetOccupied() {}

private:
    void Show(engine::Node* image, bool visible);
};

}  // namespace tenfold
