#pragma once
// Engine-side bookkeeping of one started routine (internal to the engine).

#include <cstdint>
#include <functional>

#include "engine/routine.h"

namespace engine {

class Component;
class Engine;

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    Engine* engine = nullptr;
    std::uint64_t id = 0;
    WaitKind kind = WaitKind::NextFrame;
    double deadline = 0;
    std::function<bool()> predicate;
    std::uint64_t frame = 0;  // frame in which the wait began
    std::uint64_t tick = 0;   // order of the wait within the frame
    bool running = false;
    bool stopped = false;
    bool finished = false;
};

}  // namespace engine
