#pragma once
// The board screen: board, tray and hold frame, with its game manager and sound player.

namespace engine {
class Scene;
}

namespace tenfold::content {

/// Fills the "Game" scene.
void BuildGameScene(engine::Scene& scene);

}  // namespace tenfold::content
