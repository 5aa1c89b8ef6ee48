/*
 * Connects a coroutine to the engine through the state in its promise: waits are passed to
 * SuspendRoutine, and an escaping exception becomes one reported line. A Routine destroys its
 * frame unless Release gave it away.
 */
#include "engine/routine.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/routine_state.h"

namespace engine {

void Routine::promise_type::Report(std::string_view line) const {
    if (state && state->engine)
        state->engine->ReportError(line);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown so the handlers below can tell a std::exception, which carries a message, from
        // other types.
        throw;
    } catch (const std::exception& e) {
        Report(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Report("Routine failed");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

namespace detail {

void Suspend(Routine::Handle handle, WaitKind kind, double seconds,
             std::function<bool()> predicate) {
    // Unlike Report, this needs the state and its engine to be set already.
    RoutineState* state = handle.promise().state;
    state->engine->SuspendRoutine(*state, kind, seconds, std::move(predicate));
}

}  // namespace detail
}  // namespace engine
