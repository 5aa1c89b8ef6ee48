/*
 * Posters share the gate's state, so they may outlive the gate. Close clears the engine pointer
 * under the mutex each post holds, so no post is halfway through when it returns.
 */
#include "ads/main_thread_gate.h"

#include <utility>

#include "engine/engine.h"

namespace tenfold {

MainThreadGate::MainThreadGate(engine::Engine& engine) {
    _state->engine = &engine;
}

MainThreadGate::~MainThreadGate() {
    Close();
}

services::MainThreadPoster MainThreadGate::Poster() const {
    return [state = _state](std::function<void()> task) {
        std::lock_guard lock(state->mutex);
        if (state->engine) state->engine->Post(std::move(task));
    };
}

void MainThreadGate::Close() {
    std::lock_guard lock(_state->mutex);
    _state->engine = nullptr;
}

}  // namespace tenfold
