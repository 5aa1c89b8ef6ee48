#pragma once
// A piece on screen: builds its cells from a definition, rests in its tray slot, follows the
// finger while held, and lands on the board or travels back. The four piece objects of the
// scene are reused for every piece dealt into their slot.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/scene.h"

namespace engine {
class BoxTrigger2D;
}

namespace tenfold {

class ShapeData;
class ShapeSquare;

class Shape final : public engine::Component {
public:
    /// Template of one cell (a node with a ShapeSquare).
    engine::Prefab squareShapeImage;
    /// Scale while held, in the parent's space: a held piece's cells match the board's.
    engine::Vec3 shapeSelectedScale{1, 1, 1};
    /// How far the held piece sits from the pointer, in canvas units.
    engine::Vec2 offset{0, 250};
    /// Where a piece parks on its way into the hold frame, in the parent's space.
    engine::Vec3 frameStoragePosition{485.5f, 0, 0};
    /// Gap between neighbouring cells.
    float everySquareOffset = 0;
    /// True only for the hold frame's own piece.
    bool IsShapeSaved = false;
    /// The piece's own box area.
    engine::BoxTrigger2D* shapeTrigger = nullptr;

    /// The current definition; null before the first deal.
    ShapeData* CurrentShapeData = nullptr;
    /// Cells of the definition the piece was built from.
    int TotalSquareNumber = 0;

    ShapeData* _shapeBeforeRotate = nullptr;
    ShapeData* _shapeAfterRotate = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the piece's cells from a definition.
    void CreateShape(ShapeData* shapeData, bool isGenerateInFrameStorage,
                     ShapeData* shapeBeforeRotate, ShapeData* shapeAfterRotate);
    /// Puts the piece at rest at once, then builds it.
    void RequestNewShape(ShapeData* shapeData, bool isGenerateInFrameStorage,
                         ShapeData* shapeBeforeRotate, ShapeData* shapeAfterRotate);
    /// Number of true cells over every entry of every row.
    static int GetNumberOfSquares(const ShapeData& shapeData);
    /// Local x of a cell of the given column; moveDistance is the cell width.
    float GetXPositionForShapeSquare(const ShapeData& shapeData, int column,
                                     float moveDistance) const;
    /// Local y of a cell of the given row; moveDistance is the cell height.
    float GetYPositionForShapeSquare(const ShapeData& shapeData, int row, float moveDistance) const;
    /// At its rest position.
    bool IsOnStartPosition() const;
    /// At least one pooled cell is shown.
    bool IsAnyOfShapeSquareActive() const;
    /// The look of a piece that fits nowhere.
    void SetDisableShape();
    /// The normal look.
    void UnSetDisableShape();
    /// Held or normal look for every cell.
    void SetShapeSquareIsDragging(bool isDragging);
    /// Hides the piece when it is away from rest and present (it has just landed).
    void SetShapeInActivate();
    /// Travels back to rest.
    void MoveShapeToStartPosition();
    /// Travels into the hold frame, then hands its definition to the frame's piece.
    void MoveShapeToFrameStoragePosition();
    /// Slot index from the object name: "Shape1" 0 ... "ShapeSaved" 3, else -1.
    int GetIndexOfShape() const;
    /// Input areas stay off while a popup shows.
    void OnPopupShow(bool isPopupShowing);

    /// Rotate mode switched on or off by the rotate button.
    void OnClickRotateButton(bool isClicked);
    /// Undoes the turns made in rotate mode.
    void ResetRotation();
    /// The tray's next orientation after a turn.
    void UpdateShapeDataAfterRotate(ShapeData* shapeData);
    /// Keeps every cell image upright after the piece turned clockwise.
    void RotateAllChildrenShapeSquare();
    /// Charges one rotation when the landing piece was turned.
    void OnShapeRotateCanPlaceInGrid();
    /// After `time` seconds, picks the piece up if the press is still down.
    engine::Routine ExecuteAfterTime(float time, engine::PointerEvent eventData);
    /// Picks the piece up after a long press in rotate mode.
    void OnLongPress(const engine::PointerEvent& eventData);

    // Pointer handlers, called by ShapeTouchArea.
    void OnPointerDown(const engine::PointerEvent& e);
    void OnBeginDrag(const engine::PointerEvent& e);
    void OnDrag(const engine::PointerEvent& e);
    void OnEndDrag(const engine::PointerEvent& e);
    void OnPointerUp(const engine::PointerEvent& e);
    void OnPointerClick(const engine::PointerEvent& e);

    /// The pooled cells (grows on demand, never shrinks).
    const std::vector<ShapeSquare*>& Cells() const { return _currentShape; }
    /// The rest position in the parent's space.
    engine::Vec3 StartPosition() const { return _startPosition; }
    /// Moves the rest position (a new layout); a resting piece goes there at once, a held or
    /// travelling one comes back there.
    void SetStartPosition(engine::Vec3 position);
    /// The piece fits nowhere on the board.
    bool IsShapeInValid() const { return _isShapeInValid; }
    /// Travelling back to rest after a refused drop, or into the hold frame.
    bool IsTravelling() const { return _travel != Travel::None; }

private:
    enum class Travel { None, ToStart, ToFrame };

    void BuildCells(const ShapeData& shapeData);
    void PlaceAtPointer(const engine::PointerEvent& e);
    void PickUp(const engine::PointerEvent& e);
    bool TryPickUp(const engine::PointerEvent& e);
    // Only a lift sounds: a drag that finds the piece still moving picks up nothing.
    static void PlayPickUpSound();
    void Turn();
    engine::Routine DoCheckShapeCanPlace();

    std::vector<ShapeSquare*> _currentShape;
    engine::Vec3 _startPosition{};
    bool _awake = false;
    engine::Vec3 _shapeNormalScale{1, 1, 1};
    bool _isShapeInValid = false;
    bool _isClickRotateButton = false;
    bool _isShapePressed = false;
    bool _isShapeDragged = false;
    bool _isJustRequestNewShape = false;
    std::uint64_t _requestFrame = 0;  // frame of the last RequestNewShape
    bool _isHeld = false;             // the current press picked the piece up
    Travel _travel = Travel::None;
    std::uint64_t _trip = 0;  // the latest travel; an older one ending changes nothing
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
