#pragma once
// The local hosted services wired to an engine's main-thread queue for as long as it runs.

namespace engine {
class Engine;
}

namespace tenfold::app {

/// Installs services whose completions run on the engine's main thread; on destruction puts
/// back services that need no engine, so nothing posts to an engine that is gone.
class EngineServices {
public:
    explicit EngineServices(engine::Engine& engine);
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;
    ~EngineServices();
};

}  // namespace tenfold::app
