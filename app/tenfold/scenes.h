#pragma once
// The scenes the game executable knows.

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace tenfold::app {

/// Registers every scene of the game with the engine; returns their names.
std::vector<std::string> RegisterAllScenes(engine::Engine& engine);

}  // namespace tenfold::app
