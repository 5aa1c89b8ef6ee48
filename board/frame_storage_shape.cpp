/*
 * Tracks which piece cells overlap the hold frame and passes a parked piece's definition to the
 * frame's own piece. Enter and stay notices both go through OnCellInside, exit removes the cell,
 * and IsShapeEnter stays true while the list has an entry. Grid reads IsShapeEnter and
 * FrameOccupied when a piece is released; the parking notice then sets FrameOccupied, and Grid
 * clears it once the frame's piece is placed on the board.
 */
#include "board/frame_storage_shape.h"

#include <algorithm>

#include "board/shape.h"
#include "board/shape_square.h"
#include "board/shape_storage.h"
#include "core/game_events.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/trigger.h"

namespace tenfold {
namespace {

bool IsPieceCell(const engine::BoxTrigger2D& other) {
    return other.GetNode().GetComponent<ShapeSquare>() != nullptr;
}

}  // namespace

void FrameStorageShape::OnEnable() {
    _subscriptions.Add(GameEvents::ShapeSavedAnimationComplete,
                       [this](Shape* shape) { ShapeSavedAnimationComplete(shape); });
    _subscriptions.Add(GameEvents::OnPopupShow, [this](bool shown) { OnPopupShow(shown); });
}

void FrameStorageShape::OnDisable() {
    _subscriptions.Clear();
}

void FrameStorageShape::Start() {
    FrameOccupied = false;
}

void FrameStorageShape::SetHover(bool shown) {
    if (hoverFrame) hoverFrame->GetNode().SetActive(shown);
}

void FrameStorageShape::OnCellInside(engine::BoxTrigger2D& other) {
    if (!IsPieceCell(other)) return;
    // Stay notices can repeat for a cell already listed, so without this check the list would grow
    // with each one.
    if (std::find(_cellsInside.begin(), _cellsInside.end(), &other) == _cellsInside.end())
        _cellsInside.push_back(&other);
    IsShapeEnter = true;
    SetHover(!FrameOccupied);
}

void FrameStorageShape::OnTriggerEnter2D(engine::BoxTrigger2D& other) {
    OnCellInside(other);
}

void FrameStorageShape::OnTriggerStay2D(engine::BoxTrigger2D& other) {
    OnCellInside(other);
}

void FrameStorageShape::OnTriggerExit2D(engine::BoxTrigger2D& other) {
    if (!IsPieceCell(other)) return;
    std::erase(_cellsInside, &other);
    if (!_cellsInside.empty()) return;
    IsShapeEnter = false;
    // With the frame occupied, OnCellInside has already hidden the highlight.
    if (!FrameOccupied) SetHover(false);
}

void FrameStorageShape::ShapeSavedAnimationComplete(Shape* shapeToSave) {
    if (!shapeToSave || !shapeStorage) return;
    for (Shape* piece : shapeStorage->shapeList) {
        if (!piece->IsShapeSaved) continue;
        // Grid switches this node off when the held piece is placed, so it is switched back on
        // before taking the new shape.
        piece->GetNode().SetActive(true);
        piece->RequestNewShape(shapeToSave->CurrentShapeData, true, shapeToSave->_shapeBeforeRotate,
                               shapeToSave->_shapeAfterRotate);
    }
    FrameOccupied = true;
    shapeStorage->SaveShapes();
}

void FrameStorageShape::OnPopupShow(bool isPopupShowing) {
    if (frameTrigger) frameTrigger->SetEnabled(!isPopupShowing);
}

}  // namespace tenfold
