/*
 * Follows each pointer from press to release and calls the handlers on the nodes it concerns. Down
 * hit-tests once and fixes the press and drag targets for the gesture, Move turns enough travel
 * into a drag, and Up ends the gesture and decides on a tap. Handlers can call back and change the
 * stored states, so state is written before a call and looked up again after it.
 */
#include "engine/pointer_router.h"

#include <utility>

#include "engine/engine.h"
#include "engine/node.h"

namespace engine {
namespace {

// The first node from `from` upwards with a live component implementing I.
template <class I>
Node* FindHandler(Node* from) {
    // A node whose matching components are all not live is passed over, and the search goes on to
    // its parent.
    for (Node* n = from; n; n = n->Parent())
        for (const auto& c : n->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return n;
    return nullptr;
}

// Calls f on every live component of the node implementing I.
template <class I, class F>
void Send(Node* node, F&& f) {
    if (!node) return;
    // Size and liveness are checked anew at each step, as an earlier handler may add or disable
    // components.
    for (std::size_t i = 0; i < node->Components().size(); ++i) {
        Component* c = node->Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<I*>(c)) f(*h);
    }
}

}  // namespace

PointerRouter::State* PointerRouter::Find(int id) {
    for (State& s : _states)
        if (s.id == id) return &s;
    return nullptr;
}

PointerEvent PointerRouter::MakeEvent(const State& s, Vec2 canvas, Vec2 screen, Vec2 delta) const {
    PointerEvent e;
    e.pointerId = s.id;
    e.position = screen;
    e.canvasPosition = canvas;
    e.canvasDelta = delta;
    e.pressCanvasPosition = s.press;
    e.pressedNode = s.pressed;
    e.dragging = s.dragging;
    return e;
}

void PointerRouter::Down(int id, Vec2 canvas, Vec2 screen) {
    if (Find(id)) Up(id, canvas, screen);  // a lost release: finish the old gesture first
    _states.push_back({});
    State s;
    s.id = id;
    s.press = s.last = canvas;
    s.pressed = _engine->HitTest(canvas);
    s.pressTarget = FindHandler<IPointerDownHandler>(s.pressed);
    // Only IDragHandler is searched for, so a node with just a begin or end handler never becomes
    // the drag target.
    s.dragTarget = FindHandler<IDragHandler>(s.pressed);
    const PointerEvent e = MakeEvent(s, canvas, screen, {});
    Node* downTarget = s.pressTarget;
    if (!s.pressTarget) s.pressTarget = FindHandler<IPointerClickHandler>(s.pressed);
    // Stored before the handlers run, so that a Forget or Reset made by one acts on this gesture.
    _states.back() = s;
    Send<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::Move(int id, Vec2 canvas, Vec2 screen) {
    State* s = Find(id);
    if (!s) return;
    const Vec2 delta = canvas - s->last;
    s->last = canvas;
    // Distance is taken from the press, not the last event, so slow moves add up; a move of (6, 8)
    // has length 10 and is enough.
    if (s->dragTarget && !s->dragging && (canvas - s->press).Length() >= kDragThreshold) {
        s->dragging = true;
        const PointerEvent e = MakeEvent(*s, canvas, screen, delta);
        Node* dragTarget = s->dragTarget;
        Send<IBeginDragHandler>(dragTarget, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // The handler may have changed _states, which can leave the old pointer dangling.
        s = Find(id);
        if (s && s->pressTarget && s->pressTarget != s->dragTarget) {
            // Another node owns the drag: the pressed one is released now.
            Node* pressTarget = std::exchange(s->pressTarget, nullptr);
            Send<IPointerUpHandler>(pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            s = Find(id);
        }
    }
    // The move that starts the drag also sends the first OnDrag, with the same delta.
    if (s && s->dragging && s->dragTarget) {
        const PointerEvent e = MakeEvent(*s, canvas, screen, delta);
        Send<IDragHandler>(s->dragTarget, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

void PointerRouter::Up(int id, Vec2 canvas, Vec2 screen) {
    State* found = Find(id);
    if (!found) return;
    const State s = *found;
    // The entry goes before any handler runs, so a handler can begin a new gesture with this id;
    // the copy serves the rest.
    std::erase_if(_states, [id](const State& st) { return st.id == id; });
    const PointerEvent e = MakeEvent(s, canvas, screen, canvas - s.last);
    Send<IPointerUpHandler>(s.pressTarget, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The null check matters: without it, a release over nothing tappable would match a missing
    // press target. The hit test runs after OnPointerUp, so changes made there count.
    if (s.pressTarget && !s.dragging &&
        FindHandler<IPointerClickHandler>(_engine->HitTest(canvas)) == s.pressTarget)
        Send<IPointerClickHandler>(s.pressTarget,
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (s.dragging)
        Send<IEndDragHandler>(s.dragTarget, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
}

void PointerRouter::Forget(const Node& subtree) {
    auto inside = [&](Node*& n) {
        // The entry itself stays, so a later Up still finds and removes it; Send ignores null
        // targets. The parent chain is walked here, so the nodes must still exist.
        if (n && n->IsChildOf(subtree)) n = nullptr;
    };
    for (State& s : _states) {
        inside(s.pressed);
        inside(s.pressTarget);
        inside(s.dragTarget);
    }
}

}  // namespace engine
