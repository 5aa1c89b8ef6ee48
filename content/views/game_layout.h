#pragma once
// The Game scene's two layouts. A portrait window keeps the column the views are built in; a
// window wide enough gets the landscape one: the board scaled up to the window's height, and
// beside it, to the right, a panel with the score, the level bar, the tray, the hold frame and
// the rotate and case buttons. The layout moves and scales the named nodes (never reparents
// them) and is applied again each time the window changes.

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class Node;
struct ScreenMapping;
}  // namespace engine

namespace tenfold::content {

/// Where the landscape layout puts the board and the panel, in canvas units.
struct LandscapeGeometry {
    float boardScale = 1;
    engine::Vec2 boardCentre;
    /// The panel's middle: the x of the tray's middle slot.
    float panelX = 0;
    /// The safe area's top edge, which the panel's rows hang from.
    float topY = 0;
};

/// The landscape layout for a window, or nothing when the window is too narrow for the board
/// to gain from it (every portrait window, and anything narrower than about 7:6).
std::optional<LandscapeGeometry> LandscapeFor(const engine::ScreenMapping& mapping);

/// Where the board's centre sits and how much it is scaled, in either layout.
struct BoardPlacement {
    engine::Vec2 centre;
    float scale = 1;
};
BoardPlacement BoardFor(const engine::ScreenMapping& mapping);

/// Lays the Game scene's nodes out for the window; built last, over the finished views.
class GameLayout : public engine::Component {
public:
    /// Remembers the portrait places of the nodes it lays out (as the views built them).
    void Collect(engine::Node& canvas);
    void Apply(const engine::ScreenMapping& mapping);

private:
    struct Placed {
        engine::Node* node = nullptr;
        engine::Vec3 portrait;
        // The layout's share of the node's position, so moves made by others (the screen
        // anchors of the bars) are kept.
        engine::Vec3 applied;
    };
    Placed& Track(engine::Node* node);
    void MoveTo(Placed& placed, engine::Vec3 target);
    void Scale(engine::Node* node, float scale);

    std::vector<Placed> _placed;
    engine::Node* _canvas = nullptr;
    // The layout last applied, so a change of it can point the tutorial's hand again.
    bool _applied = false;
    float _boardScale = 1;
    engine::Vec2 _boardCentre;
};

/// Adds the layout to the Game scene's canvas and applies it for the current window.
void BuildGameLayout(engine::Node& canvas);

}  // namespace tenfold::content
