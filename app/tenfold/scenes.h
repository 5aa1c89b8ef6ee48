#pragma once
// The scenes the game executable knows.

namespace engine {
class Engine;
}

namespace tenfold::app {

/// Registers every scene of the game with the engine.
void RegisterAllScenes(engine::Engine& engine);

}  // namespace tenfold::app
