#pragma once
// The tray: owns the catalogue and the four piece objects (three slots and the hold frame's
// piece), deals and restores pieces, saves the tray as names, and finds the held piece.

#include <array>
#include <string>
#include <vector>

#include "board/shape_data.h"
#include "board/shape_storage_constants.h"
#include "engine/component.h"
#include "engine/event.h"
#include "session/piece_tray.h"

namespace tenfold {

class FrameStorageShape;
class Shape;

class ShapeStorage final : public engine::Component, public PieceTray {
public:
    /// Number of rotation groups.
    static constexpr int GROUP_LENGTH = ShapeGroupCount;

    FrameStorageShape* frameStorageShape = nullptr;
    /// The catalogue, in order; never changed once the scene runs.
    std::vector<ShapeData> shapeData;
    /// "Shape1", "Shape2", "Shape3", then the hold frame's "ShapeSaved".
    std::vector<Shape*> shapeList;
    /// Rotation group of each catalogue entry (kNoShapeGroup for none).
    std::vector<int> groupShapeIndex;
    /// The rotation groups, built from the two lists above.
    std::array<std::vector<ShapeData*>, GROUP_LENGTH> groupShapeData;

    void OnEnable() override;
    void OnDisable() override;

    /// Restores the tray from the record, or deals when it holds no piece.
    void NewShapes();
    /// Deals a new tray.
    void RequestNewShapes();
    /// Builds groupShapeData.
    void GenerateGroupShape();
    /// Writes the tray's names to the record and the save file.
    void SaveShapes();
    /// The first definition of that exact name, or null (logged).
    ShapeData* GetShapeDataByName(const std::string& name);
    /// The held piece: the first present piece away from its rest position, or null (logged).
    Shape* GetCurrentSelectedShape();
    /// A piece is being dragged: away from its rest position with a square showing.
    bool IsAPieceAwayFromTray() const override;
    /// Rotate mode switched on or off.
    void OnClickRotateButton(bool isClicked);
    /// Gives a turned piece the next definition of its group.
    void OnRotateShape(Shape* shapeRotate, ShapeData* shapeDataRotate);

private:
    ShapeData* DrawShape();
    void PopIn(const std::vector<Shape*>& pieces);
    engine::Routine CheckGameOver();
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
