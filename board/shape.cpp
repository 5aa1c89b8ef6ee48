/*
 * Runs one tray piece from deal to landing: it lays out pooled cells from a definition, lifts the
 * piece under the pointer, turns it in rotate mode and tweens it home or into the hold frame. The
 * pointer handlers share _isHeld, _isShapeDragged and _isShapePressed, which decide whether a
 * release is a drop or a tap. A drop is not judged here: the release raises a game event, and
 * hiding a landed piece or sending it back starts from events the piece listens to. The before and
 * after definitions carry a turn until it is charged or undone.
 */
#include "board/shape.h"

#include <cmath>
#include <utility>

#include "board/shape_data.h"
#include "board/shape_square.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/trigger.h"

namespace tenfold {
// The node's own position and scale become the rest pose that later travels and rebuilds return
// to. SetStartPosition may run earlier; it then moves the node itself, so the position read here
// is already the new one.
void Shape::Awake() {
    engine::Node& node = GetNode();
    _startPosition = node.transform.localPosition;
    _awake = true;
    _shapeNormalScale = node.transform.localScale;
    _isClickRotateButton = false;
    _isShapeInValid = false;
}

void Shape::Start() {
    // A slot that was neither dealt nor restored stays out of sight and out of reach.
    if (!CurrentShapeData) GetNode().SetActive(false);
}

void Shape::OnEnable() {
    // OnDisable clears these, so enabling the piece again does not leave two handlers per event.
    _subscriptions.Add(GameEvents::SetShapeInActivate, [this] { SetShapeInActivate(); });
    _subscriptions.Add(GameEvents::MoveShapeToStartPosition,
                       [this] { MoveShapeToStartPosition(); });
    _subscriptions.Add(GameEvents::OnPopupShow, [this](bool shown) { OnPopupShow(shown); });
}

void Shape::OnDisable() {
    _subscriptions.Clear();
}

int Shape::GetNumberOfSquares(const ShapeData& shapeData) {
    return shapeData.CellCount();
}

float Shape::GetXPositionForShapeSquare(const ShapeData& shapeData, int column,
                                        float moveDistance) const {
    // Centres the columns on the piece's origin: 3 columns give a middle of 1 and steps of -1, 0
    // and 1; 2 columns give 0.5 and steps of -0.5 and 0.5.
    const float middle = (static_cast<float>(shapeData.columns) - 1) / 2;
    return (static_cast<float>(column) - middle) * (moveDistance + everySquareOffset);
}

float Shape::GetYPositionForShapeSquare(const ShapeData& shapeData, int row,
                                        float moveDistance) const {
    // Row 0 is the top row and y grows upwards, so the subtraction is the reverse of the one for
    // columns: with 2 rows, row 0 lands at +0.5 steps and row 1 at -0.5.
    const float middle = (static_cast<float>(shapeData.rows) - 1) / 2;
    return (middle - static_cast<float>(row)) * (moveDistance + everySquareOffset);
}

// TotalSquareNumber must already hold this definition's count, because the pool is sized from it:
// a 4-cell piece grows an empty pool to 5. Without a template the pool cannot grow, and cells of
// the definition beyond its end are skipped.
void Shape::BuildCells(const ShapeData& shapeData) {
    engine::Node& node = GetNode();
    // One spare cell beyond the piece, so the pool rarely grows on a later deal.
    while (static_cast<int>(_currentShape.size()) <= TotalSquareNumber && squareShapeImage) {
        engine::Node& cell = GetEngine().Instantiate(squareShapeImage, node);
        ShapeSquare* square = cell.GetComponent<ShapeSquare>();
        if (!square) square = &cell.AddComponent<ShapeSquare>();
        _currentShape.push_back(square);
    }
    // The pool still holds the previous piece's cells, so all are hidden and set upright first; a
    // 3-cell piece dealt after a 5-cell one would otherwise show two leftovers.
    for (ShapeSquare* square : _currentShape) {
        engine::Node& cell = square->GetNode();
        cell.SetWorldPosition({0, 0, 0});
        cell.transform.localRotation = 0;
        cell.SetActive(false);
        square->ResetShapeSquare(_isShapeInValid);
    }
    if (_currentShape.empty()) return;
    const engine::Node& first = _currentShape.front()->GetNode();
    // The first pooled cell sets the spacing for the whole piece, so the cells are taken to share
    // one size.
    const float w = first.transform.size.x * first.transform.localScale.x;
    const float h = first.transform.size.y * first.transform.localScale.y;
    std::size_t next = 0;
    for (int r = 0; r < shapeData.rows; ++r) {
        for (int c = 0; c < shapeData.columns; ++c) {
            if (!shapeData.At(r, c) || next >= _currentShape.size()) continue;
            ShapeSquare* square = _currentShape[next++];
            square->GetNode().SetActive(true);
            square->ResetShapeSquare(_isShapeInValid);
            square->GetNode().transform.localPosition = {
                GetXPositionForShapeSquare(shapeData, c, w),
                GetYPositionForShapeSquare(shapeData, r, h), 0};
        }
    }
}

void Shape::CreateShape(ShapeData* shapeData, bool isGenerateInFrameStorage,
                        ShapeData* shapeBeforeRotate, ShapeData* shapeAfterRotate) {
    if (!shapeData) return;
    if (isGenerateInFrameStorage) {
        // A piece in the frame keeps the pair it was parked with, so a turn made before parking
        // can still be charged or undone. A fresh deal starts with both equal, meaning not turned.
        _shapeBeforeRotate = shapeBeforeRotate;
        _shapeAfterRotate = shapeAfterRotate;
    } else {
        _shapeBeforeRotate = shapeData;
        _shapeAfterRotate = shapeData;
    }
    _isShapeDragged = false;
    engine::Node& node = GetNode();
    if (shapeTrigger) shapeTrigger->SetEnabled(true);
    node.SetActive(true);
    node.transform.localScale = _shapeNormalScale;
    node.transform.localRotation = 0;

    CurrentShapeData = shapeData;
    TotalSquareNumber = GetNumberOfSquares(*shapeData);
    BuildCells(*shapeData);

    // Done after the layout, which works at normal scale. The tiny scale is just a starting point
    // for a dealt piece; no tween to grow it starts here. A piece built in the frame appears at
    // full size.
    if (!isGenerateInFrameStorage) node.transform.localScale = {0.01f, 0.01f, 0.01f};
    if (_isClickRotateButton) GameEvents::OnShowShapeIcon(GetIndexOfShape());
}

void Shape::RequestNewShape(ShapeData* shapeData, bool isGenerateInFrameStorage,
                            ShapeData* shapeBeforeRotate, ShapeData* shapeAfterRotate) {
    // OnPointerClick reads the flag together with the frame: for a piece requested in frame 500, a
    // click in frame 500 is swallowed, while one in frame 560 turns it.
    _isJustRequestNewShape = true;
    _requestFrame = GetEngine().FrameCount();
    GetNode().transform.localPosition = _startPosition;
    CreateShape(shapeData, isGenerateInFrameStorage, shapeBeforeRotate, shapeAfterRotate);
}

void Shape::SetStartPosition(engine::Vec3 position) {
    // Must be worked out before _startPosition changes, since IsOnStartPosition compares with the
    // old slot; afterwards a resting piece would look as if it were away and would not be moved.
    const bool resting = !_awake || (!_isHeld && !IsTravelling() && IsOnStartPosition());
    _startPosition = position;
    if (resting) GetNode().transform.localPosition = position;
}

bool Shape::IsOnStartPosition() const {
    return engine::NearlyEqual(GetNode().transform.localPosition, _startPosition);
}

bool Shape::IsAnyOfShapeSquareActive() const {
    for (const ShapeSquare* square : _currentShape)
        if (square->GetNode().ActiveSelf()) return true;
    return false;
}

void Shape::SetDisableShape() {
    // The flag outlives this change of look: BuildCells and the dragging looks read it, so a
    // rebuilt or released piece still shows as one that fits nowhere.
    _isShapeInValid = true;
    for (ShapeSquare* square : _currentShape) square->SetDisable();
}

void Shape::UnSetDisableShape() {
    _isShapeInValid = false;
    for (ShapeSquare* square : _currentShape) square->UnSetDisable();
}

void Shape::SetShapeSquareIsDragging(bool isDragging) {
    for (ShapeSquare* square : _currentShape) {
        if (isDragging)
            square->SetDragging(_isShapeInValid);
        else
            square->UnSetDragging(_isShapeInValid);
    }
}

// The event reaches every enabled piece, so these tests pick out the one that landed: not
// travelling, away from its slot and with a cell showing. CreateShape later switches the trigger
// and the node back on.
void Shape::SetShapeInActivate() {
    // A piece on its way back or into the frame is not the one that landed.
    if (IsTravelling() || IsOnStartPosition() || !IsAnyOfShapeSquareActive()) return;
    if (shapeTrigger) shapeTrigger->SetEnabled(false);
    GetNode().SetActive(false);
    for (ShapeSquare* square : _currentShape) square->GetNode().SetActive(false);
}

void Shape::MoveShapeToStartPosition() {
    if (_travel == Travel::ToFrame) return;  // already on its way into the frame
    engine::Node& node = GetNode();
    // A resting piece stays where it is; a tween there would only lock it against presses
    // while another piece travels back.
    if (IsOnStartPosition() && engine::NearlyEqual(node.transform.localScale, _shapeNormalScale))
        return;
    auto& tweens = GetEngine().Tweens();
    _travel = Travel::ToStart;
    // Each travel takes a new number, and a return clears _travel only if its number is still the
    // latest. If return 7 is overtaken by a trip into the frame, 8, the end of 7 leaves ToFrame
    // standing.
    const std::uint64_t trip = ++_trip;
    engine::Sequence back = tweens.NewSequence();
    back.Insert(0, tweens.LocalMove(node, _startPosition, 0.25f));
    back.Insert(0, tweens.Scale(node, _shapeNormalScale, 0.25f));
    back.SetLink(*this).OnComplete([this, trip] {
        if (trip == _trip) _travel = Travel::None;
        if (_isClickRotateButton) GameEvents::OnShowShapeIcon(GetIndexOfShape());
    });
}

void Shape::MoveShapeToFrameStoragePosition() {
    engine::Node& node = GetNode();
    auto& tweens = GetEngine().Tweens();
    _travel = Travel::ToFrame;
    // Makes the completion of a return still under way count as outdated, so it cannot clear the
    // ToFrame state set above.
    ++_trip;
    engine::Sequence park = tweens.NewSequence();
    park.Insert(0, tweens.LocalMove(node, frameStoragePosition, 0.25f));
    park.Insert(0, tweens.Scale(node, _shapeNormalScale, 0.25f));
    park.SetLink(*this).OnComplete([this] {
        // Cleared before SetShapeInActivate, which ignores a travelling piece and would leave this
        // one visible. It ignores a piece at rest too, so frameStoragePosition has to differ from
        // the start position. The definitions stay set after hiding, so listeners can still read
        // them from the piece passed to them.
        _travel = Travel::None;
        SetShapeInActivate();
        GameEvents::ShapeSavedAnimationComplete(this);
        if (GameManager::CurrentGameData().isTutorialDone)
            GameEvents::CheckRequestNewShapeWhenLastShapeDragToFrameStorage();
    });
}

// The result depends on the scene's object names: renaming a piece object makes it -1, and that
// value is then passed on to the icon and click events.
int Shape::GetIndexOfShape() const {
    const std::string& name = GetNode().Name();
    if (name == "Shape1") return 0;
    if (name == "Shape2") return 1;
    if (name == "Shape3") return 2;
    if (name == "ShapeSaved") return 3;
    return -1;
}

void Shape::OnPopupShow(bool isPopupShowing) {
    if (shapeTrigger) shapeTrigger->SetEnabled(!isPopupShowing);
    for (ShapeSquare* square : _currentShape)
        if (square->trigger) square->trigger->SetEnabled(!isPopupShowing);
}

void Shape::OnClickRotateButton(bool isClicked) {
    _isClickRotateButton = isClicked;
    // Leaving rotate mode takes back turns that were not yet used; entering it changes no
    // definition. Completion is announced in both cases.
    if (!isClicked) ResetRotation();
    GameEvents::OnRotateShapeComplete();
}

void Shape::ResetRotation() {
    if (!_shapeBeforeRotate || !_shapeAfterRotate || !GetNode().ActiveSelf()) return;
    // With both definitions equal again, OnShapeRotateCanPlaceInGrid charges nothing. The cells
    // are rebuilt from the original definition because the node's rotation, which showed the turn,
    // goes back to 0.
    _shapeAfterRotate = _shapeBeforeRotate;
    _isShapeDragged = false;
    engine::Node& node = GetNode();
    if (shapeTrigger) shapeTrigger->SetEnabled(true);
    node.SetActive(true);
    node.transform.localScale = _shapeNormalScale;
    node.transform.localRotation = 0;
    CurrentShapeData = _shapeBeforeRotate;
    TotalSquareNumber = GetNumberOfSquares(*CurrentShapeData);
    BuildCells(*CurrentShapeData);
}

// Changes data only: the cells are not rebuilt, as the node's own rotation already shows the new
// orientation. _shapeBeforeRotate stays as it was, and the difference between the two marks the
// piece as turned.
void Shape::UpdateShapeDataAfterRotate(ShapeData* shapeData) {
    _shapeAfterRotate = shapeData;
    CurrentShapeData = shapeData;
    GameEvents::OnRotateShapeComplete();
}

void Shape::RotateAllChildrenShapeSquare() {
    // The cells turn along with their parent, so each is turned +90 to cancel the piece's -90;
    // their places in the piece change while their images stay upright.
    engine::Sequence together = GetEngine().Tweens().NewSequence();
    for (ShapeSquare* square : _currentShape) together.Insert(0, square->RotateShapeSquare());
}

void Shape::OnShapeRotateCanPlaceInGrid() {
    // Compares definitions, not the number of turns: one turn or three cost the same single
    // charge, and turning back round to the starting definition costs nothing.
    if (_shapeBeforeRotate != _shapeAfterRotate) GameEvents::OnRotateCompleteAndRemoveKeys(1);
}

void Shape::PlaceAtPointer(const engine::PointerEvent& e) {
    // Through the parent's whole transform, wherever the layout puts the tray.
    const engine::Vec2 p = e.canvasPosition;
    // The offset lifts the piece clear of the finger: with the default (0, 250), a pointer at
    // (300, 400) puts it at (300, 650).
    GetNode().SetWorldPosition({p.x + offset.x, p.y + offset.y, 0});
}

void Shape::PickUp(const engine::PointerEvent& e) {
    engine::Node& node = GetNode();
    GetEngine().Tweens().Scale(node, shapeSelectedScale, 0.1f);
    node.transform.anchorMin = node.transform.anchorMax = node.transform.pivot = {0.5f, 0.5f};
    node.SetAsLastSibling();
    PlaceAtPointer(e);
    SetShapeSquareIsDragging(true);
    _isHeld = true;
}

bool Shape::TryPickUp(const engine::PointerEvent& e) {
    // Has to come before the tween test: PickUp starts a 0.1 second scale tween of its own, and
    // the drag steps during it would otherwise be refused.
    if (_isHeld) return true;
    // Still popping in, travelling back or scaling from an earlier press: nothing is picked
    // up before the tween ends, so the tween never fights the finger.
    if (GetEngine().Tweens().IsTweening(GetNode())) return false;
    PickUp(e);
    return true;
}

void Shape::OnPointerDown(const engine::PointerEvent& e) {
    _isHeld = false;
    // A new press: a drag or long press before it (refused or not) must not swallow its tap.
    _isShapeDragged = false;
    if (_isClickRotateButton) {
        // A tap turns the piece; only a held press or a drag picks it up.
        _isShapePressed = true;
        StartRoutine(ExecuteAfterTime(0.3f, e));
        return;
    }
    TryPickUp(e);
}

// The event is taken by value because the coroutine resumes long after the caller's reference may
// have gone. A release during the wait clears _isShapePressed, and the press then stays a tap.
engine::Routine Shape::ExecuteAfterTime(float time, engine::PointerEvent eventData) {
    co_await engine::WaitSeconds(time);
    if (_isShapePressed) OnLongPress(eventData);
}

void Shape::OnLongPress(const engine::PointerEvent& eventData) {
    GameEvents::OnHideShapeIcon(GetIndexOfShape());
    // Set even if the pick-up is then refused, so that the release after a long press is not taken
    // for a tap and does not turn the piece.
    _isShapeDragged = true;
    TryPickUp(eventData);
}

void Shape::PlayPickUpSound() {
    GameEvents::PlaySound("PickUp", 1.0f, false);
}

void Shape::OnBeginDrag(const engine::PointerEvent& e) {
    if (_isClickRotateButton) {
        GameEvents::OnHideShapeIcon(GetIndexOfShape());
        _isShapeDragged = true;
        if (TryPickUp(e)) PlayPickUpSound();
        return;
    }
    // Outside rotate mode the press normally lifts the piece already, without a sound. Not being
    // held here means that press was refused because of a running tween, so the lift is tried
    // again.
    if (!_isHeld) {
        if (TryPickUp(e)) PlayPickUpSound();
        return;
    }
    PlayPickUpSound();
    GetEngine().Tweens().Scale(GetNode(), shapeSelectedScale, 0.1f);
    SetShapeSquareIsDragging(true);
}

engine::Routine Shape::DoCheckShapeCanPlace() {
    // The checks see the board as it is 0.05 seconds after the drag step. Every accepted step
    // starts its own routine, so several can be waiting at once.
    co_await engine::WaitSeconds(0.05);
    GameEvents::OnCheckShapeCanBePlacedOnGridWhenDragging();
    GameEvents::CheckIfCanCompleteLine();
}

void Shape::OnDrag(const engine::PointerEvent& e) {
    if (_isClickRotateButton) _isShapeDragged = true;
    // Read before TryPickUp, which sets _isHeld; this is how a lift made in the middle of a drag
    // is told from a piece already in hand, and the sound plays once.
    const bool wasHeld = _isHeld;
    if (!TryPickUp(e)) return;
    // Lifted only now, once the pop-in or the way back has ended.
    if (!wasHeld) PlayPickUpSound();
    StartRoutine(DoCheckShapeCanPlace());
    engine::Node& node = GetNode();
    node.transform.anchorMin = node.transform.anchorMax = node.transform.pivot = {0.5f, 0.5f};
    node.SetAsLastSibling();
    PlaceAtPointer(e);
    SetShapeSquareIsDragging(true);
}

void Shape::OnEndDrag(const engine::PointerEvent& e) {
    (void)e;
}

void Shape::OnPointerUp(const engine::PointerEvent& e) {
    (void)e;
    _isShapePressed = false;
    // The hold ends whichever way the release goes, and before the drop event is raised, so code
    // run by that event finds the piece no longer held.
    const bool held = std::exchange(_isHeld, false);
    // In rotate mode a release without a pick-up is a tap, handled by OnPointerClick.
    if (_isClickRotateButton && !_isShapeDragged) return;
    // Nothing in hand (the piece was still moving): there is nothing to drop.
    if (!held) return;
    GameEvents::CheckIfShapeCanBePlaced();
    SetShapeSquareIsDragging(false);
}

void Shape::OnPointerClick(const engine::PointerEvent& e) {
    (void)e;
    if (!_isClickRotateButton) return;
    if (!_isShapeDragged) {
        // Only the click of the very release whose drop dealt this piece is swallowed; the
        // player's own next tap turns it.
        const bool dealtByThisRelease =
            _isJustRequestNewShape && _requestFrame == GetEngine().FrameCount();
        _isJustRequestNewShape = false;
        // Turn's own tween counts here as well, so a second tap within its 0.1 seconds is ignored
        // and the rotation always starts from a finished quarter turn.
        if (!dealtByThisRelease && !GetEngine().Tweens().IsTweening(GetNode())) Turn();
    }
    // The click is the last to need this flag: a release that ended a drag or long press skips the
    // turn above, and the next tap starts fresh.
    _isShapeDragged = false;
}

void Shape::Turn() {
    GameEvents::OnClickShape(GetIndexOfShape());
    engine::Node& node = GetNode();
    // Kept within one turn so repeated quarter turns never pile up.
    const float angle = std::remainder(node.transform.localRotation, 360.0f);
    // Writing the reduced angle back changes the number but not the pose: a piece at -270 becomes
    // 90, and its fourth turn then ends at 0. The definition is exchanged only when the tween
    // completes, so until then CurrentShapeData is still the old orientation.
    node.transform.localRotation = angle;
    GetEngine().Tweens().LocalRotate(node, angle - 90, 0.1f).SetLink(*this).OnComplete([this] {
        GameEvents::OnRotateShape(this, CurrentShapeData);
        RotateAllChildrenShapeSquare();
    });
}

}  // namespace tenfold
