#pragma once
// Places a node against the window instead of the reference canvas, so tall and wide screens show
// no bars: `Fill` sizes the node to the whole window (the canvas root; full-screen layers stretch
// inside it), `Top` and `Bottom` keep the node as far from that edge of the safe area as it is
// from the reference canvas's edge, `None` moves nothing and only tells `onLayout`. The node's
// parents are expected to be centred on the canvas.

#include <functional>

#include "engine/component.h"

namespace engine {

struct ScreenMapping;
class Node;

class ScreenAnchor : public Component {
public:
    enum class Edge { Fill, Top, Bottom, None };
    explicit ScreenAnchor(Edge edge = Edge::Fill) : edge(edge) {}
    Edge edge;
    /// Told how far a Top or Bottom node has just moved (canvas units, up positive), for
    /// whatever depends on where it sits.
    std::function<void(float dy)> onMoved;
    /// For `None`: told the window's mapping each time it changes, for layouts of their own.
    std::function<void(const ScreenMapping&)> onLayout;

    void OnEnable() override;
    void OnDisable() override;
    /// Lays the node out for a window (the engine calls it when the window changes).
    void Apply(const ScreenMapping& mapping);
    /// How far a Top or Bottom node stands from its place on the reference canvas now.
    float Shift() const { return _shift; }

private:
    // The shift already applied to the node's y, so moves made by others are kept.
    float _shift = 0;
};

/// Moves a node (by its local position) so that its rectangle lies inside the window, when it
/// fits at all: a floating text spawned near the edge stays readable.
void KeepInsideWindow(Node& node);

}  // namespace engine
