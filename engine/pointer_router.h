#pragma once
// Turns pointer downs, moves and ups into press, release, tap and drag calls (internal to the
// engine; the rules are in pointer.h).

#include <vector>

#include "engine/pointer.h"

namespace engine {

class Engine;
class Node;

class PointerRouter {
public:
    explicit PointerRouter(Engine& engine) : _engine(&engine) {}
    void Down(int id, Vec2 canvas, Vec2 screen);
    void Move(int id, Vec2 canvas, Vec2 screen);
    void Up(int id, Vec2 canvas, Vec2 screen);
    /// Drops every reference into a subtree about to be destroyed.
    void Forget(const Node& subtree);
    /// Drops all pointer state (scene change).
    void Reset() { _states.clear(); }

private:
    struct State {
        int id = 0;
        Vec2 press{};
        Vec2 last{};
        Node* pressed = nullptr;
        Node* pressTarget = nullptr;
        Node* dragTarget = nullptr;
        bool dragging = false;
    };
    State* Find(int id);
    PointerEvent MakeEvent(const State& s, Vec2 canvas, Vec2 screen, Vec2 delta) const;
    Engine* _engine;
    std::vector<State> _states;
};

}  // namespace engine
