#pragma once
// Pieces every scene holds: the canvas root, the game manager, the sound player and the
// hosted-services start-up.

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace tenfold {
class GameSoundManager;
}

namespace tenfold::content {

/// The scene's "Canvas" root: the canvas size, at the origin, with the background image.
engine::Node& BuildCanvas(engine::Scene& scene);
/// A "GameManager" node under the parent.
void BuildGameManager(engine::Node& parent);
/// A "GameSoundManager" node with one player per sound, each named after its sound.
GameSoundManager& BuildSoundPlayer(engine::Node& parent);
/// The "Firebase" root (service start-up and push messages), kept across loads; created by the
/// first scene that loads and left alone by later ones.
void EnsureServices(engine::Scene& scene);

}  // namespace tenfold::content
