#pragma once
// Hands results from worker threads to the engine's queue while the engine lives; once closed,
// late results are dropped instead of reaching a destroyed engine.

#include <functional>
#include <memory>
#include <mutex>

#include "services/hosted_services.h"

namespace engine {
class Engine;
}

namespace tenfold {

class MainThreadGate {
public:
    /// Opens the gate onto `engine`'s queue.
    explicit MainThreadGate(engine::Engine& engine);
    /// Closes the gate.
    ~MainThreadGate();
    MainThreadGate(const MainThreadGate&) = delete;
    MainThreadGate& operator=(const MainThreadGate&) = delete;

    /// A poster that queues on the engine, or drops the task once the gate is closed.
    services::MainThreadPoster Poster() const;
    /// Drops every later task.
    void Close();

private:
    struct State {
        std::mutex mutex;
        engine::Engine* engine = nullptr;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace tenfold
