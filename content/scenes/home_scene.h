#pragma once
// The start screen: the play button, its game manager and sound player.

namespace engine {
class Scene;
}

namespace tenfold::content {

/// Fills the "Home" scene.
void BuildHomeScene(engine::Scene& scene);

}  // namespace tenfold::content
