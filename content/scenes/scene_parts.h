#pragma once
// Pieces every scene holds: the canvas root, the game manager, the sound player, the stacking
// of the dialogs and the hosted-services start-up.

#include <initializer_list>
#include <string_view>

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
/// Moves the named children of the canvas to the top, in this order (the last one topmost).
/// Every dialog's dim layer then draws above every button and panel and catches every press
/// aimed at it, and a dialog that opens over another (the leaderboard over the settings) sits
/// above it.
void StackDialogs(engine::Node& canvas, std::initializer_list<std::string_view> bottomToTop);
/// Keeps the named nodes (found anywhere under the canvas) at their distance from the top or the
/// bottom edge of the window's safe area, so the bars sit at the edges of a tall screen.
void AnchorBars(engine::Node& canvas, std::initializer_list<std::string_view> top,
                std::initializer_list<std::string_view> bottom);
/// The "Firebase" root (service start-up and push messages), kept across loads; created by the
/// first scene that loads and left alone by later ones.
void EnsureServices(engine::Scene& scene);

}  // namespace tenfold::content
