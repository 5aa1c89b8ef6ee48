/*
 * Links a component to its node and engine: enable changes go to the node, and routine calls go to
 * the engine with this component as owner.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/node.h"

namespace engine {

Component::~Component() = default;

Engine& Component::GetEngine() const {
    return _node->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // On an inactive node or during building, the flag is stored and no hook runs from here.
    if (!_node || !_node->ActiveInHierarchy() || _node->GetEngine().IsBuilding()) return;
    if (enabled)
        _node->EnableComponent(*this);
    else
        _node->DisableComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetEngine().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    GetEngine().StopRoutine(*this, id);
}

void Component::StopAllRoutines() {
    GetEngine().StopRoutines(*this);
}

}  // namespace engine
