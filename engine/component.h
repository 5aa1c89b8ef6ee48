#pragma once
// The base of every behaviour attached to a node. The engine calls the lifecycle hooks:
//
//   Awake       once, when the component first exists in an active hierarchy
//   OnEnable    each time it becomes active and enabled (after Awake)
//   Start       once, before its first Update
//   Update(dt)  every frame while active and enabled (dt in scaled seconds)
//   OnDisable   when it becomes inactive or disabled, and before it is destroyed
//   OnDestroy   when destroyed (only if it had awoken)
//
// Update is only called for classes that declare it, so plain data components cost nothing per
// frame. Hooks are public so AddComponent can see whether a class declares Update.

#include <cstdint>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Node;
class Engine;
class BoxTrigger2D;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// The node this component is attached to.
    Node& GetNode() const { return *_node; }
    /// The engine that runs the node.
    Engine& GetEngine() const;

    /// The component's own enabled flag.
    bool Enabled() const { return _enabled; }
    /// Enables or disables the component (OnEnable / OnDisable when its node is active).
    void SetEnabled(bool enabled);
    /// Enabled and its node active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    /// Starts a routine owned by this component and runs it to its first wait. A component that
    /// is not active and enabled cannot start routines (logged, the routine is dropped).
    RoutineId StartRoutine(Routine routine);
    /// Stops one of this component's routines (its frame is destroyed, guards run).
    void StopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllRoutines();
    /// What this component's handles see: cleared when it is destroyed (before OnDestroy).
    HandleAnchor& Liveness() const { return _liveness; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// A trigger on this node began to overlap `other` (or `other` is the box on this node
    /// seen from the other side: each side's components hear the other box).
    virtual void OnTriggerEnter2D(BoxTrigger2D& other) { (void)other; }
    /// Still overlapping, once per trigger step after the start.
    virtual void OnTriggerStay2D(BoxTrigger2D& other) { (void)other; }
    /// Stopped overlapping, also because one box was disabled, hidden or destroyed.
    virtual void OnTriggerExit2D(BoxTrigger2D& other) { (void)other; }
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }

private:
    friend class Node;
    friend class Engine;
    friend class Tween;
    friend class TweenManager;
    Node* _node = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _live = false;  // OnEnable ran and OnDisable has not
    bool _started = false;
    bool _destroyed = false;
    bool _wantsUpdate = false;
    mutable HandleAnchor _liveness;
    std::uint32_t _updateSlot = 0;
    std::uint32_t _routineCount = 0;
    mutable std::uint32_t _tweenLinks = 0;  // live tweens linked to this component
};

/// A weak handle to a component (or any object with a Liveness anchor): null once destroyed.
template <class T>
Handle<T> HandleOf(T& object) {
    return object.Liveness().HandleTo(object);
}

}  // namespace engine
