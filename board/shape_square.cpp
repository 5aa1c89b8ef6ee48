/*
 * Switches a cell between its looks by showing one image node and hiding the other four, so each
 * look method must name all five or an earlier look would stay visible. The occupied image is
 * hidden by every one of them. Showing the cell itself is separate from its look and goes together
 * with its trigger.
 */
#include "board/shape_square.h"

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/trigger.h"

namespace tenfold {

// At creation rather than before the first frame: the piece gives a new cell its look at once,
// and a later reset would undo a disabled look.
void ShapeSquare::Awake() {
    ResetShapeSquare(false);
}

// A missing image is skipped, and a node already in the wanted state is not set again.
void ShapeSquare::Show(engine::Node* image, bool visible) {
    if (image && image->ActiveSelf() != visible) image->SetActive(visible);
}

void ShapeSquare::ResetShapeSquare(bool isShapeInValid) {
    Show(disableImage, isShapeInValid);
    Show(normalImage, !isShapeInValid);
    Show(occupiedImage, false);
    Show(draggingImage, false);
    Show(draggingImageDisable, false);
    // Clears the quarter turns added by RotateShapeSquare, which the other look methods leave as
    // they are.
    GetNode().transform.localRotation = 0;
}

void ShapeSquare::SetDisable() {
    Show(disableImage, true);
    Show(normalImage, false);
    Show(occupiedImage, false);
    Show(draggingImage, false);
    Show(draggingImageDisable, false);
}

void ShapeSquare::UnSetDisable() {
    Show(normalImage, true);
    Show(disableImage, false);
    Show(occupiedImage, false);
    Show(draggingImage, false);
    Show(draggingImageDisable, false);
}

void ShapeSquare::SetDragging(bool isShapeInValid) {
    Show(draggingImageDisable, isShapeInValid);
    Show(draggingImage, !isShapeInValid);
    Show(disableImage, false);
    Show(normalImage, false);
    Show(occupiedImage, false);
}

void ShapeSquare::UnSetDragging(bool isShapeInValid) {
    Show(disableImage, isShapeInValid);
    Show(normalImage, !isShapeInValid);
    Show(occupiedImage, false);
    Show(draggingImage, false);
    Show(draggingImageDisable, false);
}

void ShapeSquare::ActivateShape() {
    // Node and trigger switch together, so a hidden cell does not go on covering the board.
    Show(&GetNode(), true);
    if (trigger) trigger->SetEnabled(true);
}

void ShapeSquare::DeactivateShape() {
    Show(&GetNode(), false);
    if (trigger) trigger->SetEnabled(false);
}

engine::Tween ShapeSquare::RotateShapeSquare() {
    engine::Node& node = GetNode();
    // The target is computed from the angle at the time of the call, so it keeps growing: four
    // applied turns from 0 end at 360, until a reset returns it to 0.
    return GetEngine().Tweens().LocalRotate(node, node.transform.localRotation + 90, 0);
}

}  // namespace tenfold
