#pragma once
// The "Gallery" scene: every generated sprite with its name, the board and buttons put together,
// text sizes, a few running tweens, and a row of fixed shapes whose colours the renderer's tests
// check (drawing order, radial and horizontal fill, rotation).

#include <string_view>

#include "engine/math.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace tenfold::content::gallery {

inline constexpr std::string_view kSceneName = "Gallery";
inline constexpr int kBuildIndex = 100;

/// Grid of sprites: columns, cell size and the centre of the first (top-left) cell.
inline constexpr int kColumns = 8;
inline constexpr engine::Vec2 kCellSize{130, 150};
inline constexpr engine::Vec2 kFirstCell{-455, 775};
/// The centre of the sprite shown in grid cell `index` (canvas units).
engine::Vec2 SpriteCentre(int index);

// Probes: the canvas points below show a known colour after any number of frames.
/// Two plain squares, red then blue on top, overlapping between them.
inline constexpr engine::Vec2 kOrderBack{-470, -880};
inline constexpr engine::Vec2 kOrderFront{-410, -880};
inline constexpr float kOrderSize = 100;
inline constexpr engine::Color kOrderBackColor{1, 0, 0, 1};
inline constexpr engine::Color kOrderFrontColor{0, 0, 1, 1};
/// A yellow square filled a quarter, clockwise from the top: only its upper-right quarter shows.
inline constexpr engine::Vec2 kRadialCentre{-230, -880};
inline constexpr float kRadialSize = 100;
inline constexpr engine::Color kRadialColor{1, 1, 0, 1};
/// A green bar filled half from the left.
inline constexpr engine::Vec2 kBarCentre{20, -880};
inline constexpr engine::Vec2 kBarSize{240, 40};
inline constexpr engine::Color kBarColor{0, 1, 0, 1};
/// A magenta bar turned 45 degrees counter-clockwise about its centre, at half scale: it covers the
/// diagonal up to the right from its centre.
inline constexpr engine::Vec2 kTurnCentre{330, -880};
inline constexpr engine::Vec2 kTurnSize{320, 24};
inline constexpr engine::Color kTurnColor{1, 0, 1, 1};

/// Builds the scene's nodes.
void BuildGallery(engine::Scene& scene);
/// Registers the scene with the engine under kSceneName.
void RegisterGallery(engine::Engine& engine);

}  // namespace tenfold::content::gallery
