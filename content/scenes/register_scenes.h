#pragma once
// The game's scenes in build order: "Home" (0), "Game" (1).

namespace engine {
class Engine;
}

namespace tenfold::content {

/// Registers "Home" and "Game" with the engine, and the analytics of its game session.
void RegisterScenes(engine::Engine& engine);

}  // namespace tenfold::content
