/*
 * Hands the node's pointer events to the Shape that Awake finds on the same node, and drops them
 * when there is none. Presses and taps each have their own gate, which Guard holds shut for 0.2
 * seconds; releases and drags pass ungated.
 */
#include "board/shape_touch_area.h"

#include "board/shape.h"
#include "engine/node.h"

namespace tenfold {

void ShapeTouchArea::Awake() {
    _shape = GetNode().GetComponent<Shape>();
}

engine::Routine ShapeTouchArea::Guard(bool& flag) {
    flag = false;
    // Hiding the piece stops this routine; the flag must not stay locked.
    engine::ScopeGuard restore([&flag] { flag = true; });
    co_await engine::WaitSeconds(0.2);
}

void ShapeTouchArea::OnPointerDown(const engine::PointerEvent& e) {
    if (!_canDown || !_shape) return;
    _shape->OnPointerDown(e);
    // Checked after the forward, so a handler that disables this component starts no routine and
    // leaves the gate open.
    if (IsActiveAndEnabled()) StartRoutine(Guard(_canDown));
}

void ShapeTouchArea::OnPointerClick(const engine::PointerEvent& e) {
    if (!_canClick || !_shape) return;
    _shape->OnPointerClick(e);
    if (IsActiveAndEnabled()) StartRoutine(Guard(_canClick));
}

void ShapeTouchArea::OnPointerUp(const engine::PointerEvent& e) {
    if (_shape) _shape->OnPointerUp(e);
}

void ShapeTouchArea::OnBeginDrag(const engine::PointerEvent& e) {
    if (_shape) _shape->OnBeginDrag(e);
}

void ShapeTouchArea::OnDrag(const engine::PointerEvent& e) {
    if (_shape) _shape->OnDrag(e);
}

void ShapeTouchArea::OnEndDrag(const engine::PointerEvent& e) {
    if (_shape) _shape->OnEndDrag(e);
}

}  // namespace tenfold
