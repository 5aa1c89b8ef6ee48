#pragma once
// Pointer events and the handler interfaces a component implements to receive them.
//
// Routing: a press hits the topmost active raycast target under the pointer (last drawn first).
// Each kind of event goes to the first node up the ancestor chain with a component handling it.
//   press:   the first press handler up the chain (else the first tap handler) becomes the
//            pointer's press target; its IPointerDownHandler components hear OnPointerDown.
//   release: the press target's IPointerUpHandler components, wherever the pointer is.
//   tap:     after the release, when no drag began and the first tap handler up the chain from
//            the node under the pointer is the press target.
//   drag:    once the pointer moved 10 canvas units from the press, the first drag handler up
//            the chain from the pressed node hears OnBeginDrag, then OnDrag on every move and
//            OnEndDrag after the release. If the press target is another node, it hears its
//            release at the drag start and no tap follows.

#include "engine/math.h"

namespace engine {

class Node;

struct PointerEvent {
    int pointerId = 0;
    /// Screen position in window pixels (origin top-left, y down).
    Vec2 position{};
    /// The same point in canvas space.
    Vec2 canvasPosition{};
    /// Canvas-space movement since the previous event of this pointer.
    Vec2 canvasDelta{};
    /// Canvas-space point of the press.
    Vec2 pressCanvasPosition{};
    /// The node the pointer hit at the press (may be a child of the handler's node).
    Node* pressedNode = nullptr;
    /// The drag has begun.
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// The pointer went down on this node or a child.
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer that went down here was released (anywhere).
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// A press and release on this node with no drag.
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// The pointer moved past the drag threshold.
    virtual void OnBeginDrag(const PointerEvent& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The dragging pointer moved.
    virtual void OnDrag(const PointerEvent& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// The dragging pointer was released.
    virtual void OnEndDrag(const PointerEvent& e) = 0;
};

/// Canvas units the pointer must travel from its press before a drag begins.
inline constexpr float kDragThreshold = 10.0f;

}  // namespace engine
