// Every button of both scenes, dialogs included, can be hit by a thumb: its touch area is at
// least 48 dp on each side (144 canvas units: the narrowest phone, 360 px wide, shows the
// 1080-unit canvas at 3 units a pixel), and a tap at the middle of what it draws reaches that
// button, not a neighbour whose larger area lies over it.

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/pointer.h"
#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

constexpr float kThumb = 144;

// With `live`, only a button whose handler is awake now (its node shown).
bool IsButton(const engine::Node& node, bool live = true) {
    for (const auto& c : node.Components())
        if ((!live || c->IsActiveAndEnabled()) &&
            (dynamic_cast<engine::IPointerClickHandler*>(c.get()) ||
             dynamic_cast<engine::IPointerDownHandler*>(c.get())))
            return true;
    return false;
}

// The node a press on `hit` goes to: the first button up the chain.
const engine::Node* ButtonOf(const engine::Node* hit) {
    while (hit && !IsButton(*hit)) hit = hit->Parent();
    return hit;
}

std::string PathOf(const engine::Node& node) {
    return node.Parent() ? PathOf(*node.Parent()) + "/" + node.Name() : node.Name();
}

engine::Rect Bounds(const engine::Node& node) {
    const auto corners = node.WorldCorners();
    engine::Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (engine::Vec2 p : corners) {
        r.xMin = std::min(r.xMin, p.x);
        r.xMax = std::max(r.xMax, p.x);
        r.yMin = std::min(r.yMin, p.y);
        r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

class TouchTargets : public GameOverScenario {
protected:
    /// A full-window layer: a dialog's dim.
    static bool Covers(const engine::Node& node) {
        const engine::Rect r = Bounds(node);
        return r.Width() >= engine::kCanvasWidth && r.Height() >= engine::kCanvasHeight;
    }
    /// The shown buttons, in the scene's order.
    std::vector<const engine::Node*> Buttons() {
        std::vector<const engine::Node*> out;
        const auto walk = [&](auto& self, const engine::Node& n) -> void {
            if (!n.ActiveInHierarchy() || n.IsDestroying()) return;
            if (IsButton(n)) out.push_back(&n);
            for (std::size_t i = 0; i < n.ChildCount(); ++i) self(self, n.Child(i));
        };
        walk(walk, h.Get("Canvas"));
        return out;
    }
    /// The part of the window where a press reaches `button`: every hit-testable rectangle
    /// under it that no nearer button owns.
    static engine::Rect TouchArea(const engine::Node& button) {
        engine::Rect area{1e9f, 1e9f, -1e9f, -1e9f};
        const auto walk = [&](auto& self, const engine::Node& n) -> void {
            if (!n.ActiveInHierarchy()) return;
            if (&n != &button && IsButton(n)) return;
            if (const engine::Graphic* g = n.GetGraphic();
                g && g->raycastTarget && g->IsActiveAndEnabled()) {
                const engine::Rect r = Bounds(n);
                area = {std::min(area.xMin, r.xMin), std::min(area.yMin, r.yMin),
                        std::max(area.xMax, r.xMax), std::max(area.yMax, r.yMax)};
            }
            for (std::size_t i = 0; i < n.ChildCount(); ++i) self(self, n.Child(i));
        };
        walk(walk, button);
        return area;
    }
    /// Checks every shown button; returns what failed, one line each.
    /// Buttons named in `behind` are left out: a dialog's dim covers them.
    std::string Check(const std::string& screen, const std::vector<std::string>& behind = {}) {
        std::ostringstream failures;
        for (const engine::Node* button : Buttons()) {
            if (std::find(behind.begin(), behind.end(), PathOf(*button)) != behind.end()) continue;
            const engine::Rect area = TouchArea(*button);
            if (Covers(*button)) continue;  // a dim catching presses is no target to aim at
            if (area.Width() < kThumb - 0.5f || area.Height() < kThumb - 0.5f)
                failures << screen << ": " << PathOf(*button) << " touch area " << area.Width()
                         << " x " << area.Height() << "\n";
            const engine::Vec2 centre = h.CentreOf(*button);
            const engine::Node* hit = h.Engine().HitTest(centre);
            if (hit && Covers(*hit)) continue;  // under a dialog's dim
            const engine::Node* reached = ButtonOf(hit);
            if (reached != button)
                failures << screen << ": a tap at the middle of " << PathOf(*button) << " reaches "
                         << (reached ? PathOf(*reached) : "nothing") << "\n";
        }
        return failures.str();
    }
    /// Pairs of buttons of the booted scene, shown together, that share touch area.
    std::string SharedAreas(const std::string& scene) {
        std::string failures;
        struct Target {
            const engine::Node* button;
            const engine::Node* layer;  // the nearest hidden ancestor: shown together with it
            engine::Rect area;
        };
        std::vector<Target> targets;
        const auto walk = [&](auto& self, const engine::Node& n) -> void {
            if (IsButton(n, false)) {
                const engine::Node* layer = n.Parent();
                while (layer && layer->ActiveSelf()) layer = layer->Parent();
                engine::Rect area{1e9f, 1e9f, -1e9f, -1e9f};
                const auto collect = [&](auto& inner, const engine::Node& m) -> void {
                    if (!m.ActiveSelf() || (&m != &n && IsButton(m, false))) return;
                    if (const engine::Graphic* g = m.GetGraphic(); g && g->raycastTarget) {
                        const engine::Rect r = Bounds(m);
                        area = {std::min(area.xMin, r.xMin), std::min(area.yMin, r.yMin),
                                std::max(area.xMax, r.xMax), std::max(area.yMax, r.yMax)};
                    }
                    for (std::size_t i = 0; i < m.ChildCount(); ++i) inner(inner, m.Child(i));
                };
                collect(collect, n);
                if (n.ActiveSelf() && area.xMax > area.xMin && !Covers(n))
                    targets.push_back({&n, layer, area});
            }
            for (std::size_t i = 0; i < n.ChildCount(); ++i) self(self, n.Child(i));
        };
        walk(walk, h.Get("Canvas"));
        for (std::size_t i = 0; i < targets.size(); ++i)
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const Target &a = targets[i], &b = targets[j];
                if (a.layer != b.layer || a.button->IsChildOf(*b.button) ||
                    b.button->IsChildOf(*a.button))
                    continue;
                const float w =
                    std::min(a.area.xMax, b.area.xMax) - std::max(a.area.xMin, b.area.xMin);
                const float hgt =
                    std::min(a.area.yMax, b.area.yMax) - std::max(a.area.yMin, b.area.yMin);
                // Relative to the smaller area, so a shrunk dialog counts like an open one.
                const float side =
                    std::min({a.area.Width(), a.area.Height(), b.area.Width(), b.area.Height()});
                if (w > side * 0.01f && hgt > side * 0.01f)
                    failures +=
                        scene + ": " + PathOf(*a.button) + " and " + PathOf(*b.button) + "\n";
            }
        return failures;
    }
    /// Where the exploring starts: a scene in a state that shows some of its dialogs.
    struct Screen {
        const char* name;
        const char* scene;
        std::function<void(TouchTargets&)> enter;
    };
    static std::vector<Screen> Screens() {
        return {
            {"Home", "Home", [](TouchTargets& t) { t.Boot("Home", GameData{}); }},
            {"Home with keys and a name", "Home",
             [](TouchTargets& t) {
                 GameData record;
                 record.keys = 100;
                 record.userId = 1234567;
                 record.userName = "Thumbs";
                 t.Boot("Home", record);
             }},
            {"Game", "Game",
             [](TouchTargets& t) {
                 GameData record = Record({}, {"Shape1", "Shape4", "Shape2.1"});
                 record.keys = 100;
                 t.Start(record);
             }},
            {"Game over", "Game",
             [](TouchTargets& t) {
                 t.Start(Crowded());
                 t.DropAt(0, 1);
                 t.h.StepSeconds(4);
             }},
        };
    }
    void Boot(const char* scene, const GameData& record) {
        ASSERT_TRUE(StoreGame(record));
        ASSERT_TRUE(h.Boot(scene));
        h.StepSeconds(1.5);
    }
};

TEST_F(TouchTargets, EveryButtonIsThumbSizedAndATapAtItsMiddleReachesIt) {
    std::string failures;
    // Enters the screen, taps the buttons of `taps` one after the other, checks what shows
    // (leaving out the buttons shown before the last tap) and goes one dialog deeper from
    // there: each dialog as the player reaches it.
    const auto explore = [&](auto& self, const Screen& start, std::vector<std::string> taps,
                             const std::vector<std::string>& before, int depth) -> void {
        start.enter(*this);
        for (const std::string& path : taps) {
            const engine::Node* button = h.Find(path.substr(path.find('/') + 1));
            if (!button || !button->ActiveInHierarchy()) return;
            h.Tap(h.CentreOf(*button));
            h.StepSeconds(1.2);
            if (h.Engine().ActiveSceneName() != start.scene) return;
        }
        std::string screen = start.name;
        for (const std::string& path : taps) screen += " > " + path;
        failures += Check(screen, before);
        if (depth == 0) return;
        std::vector<std::string> shown;
        for (const engine::Node* button : Buttons()) shown.push_back(PathOf(*button));
        for (const std::string& path : shown) {
            if (std::find(before.begin(), before.end(), path) != before.end()) continue;
            std::vector<std::string> next = taps;
            next.push_back(path);
            self(self, start, next, shown, depth - 1);
        }
    };
    for (const Screen& screen : Screens()) explore(explore, screen, {}, {}, 2);
    EXPECT_TRUE(failures.empty()) << failures;
}

// Neighbours shown together never share touch area: a thumb between two buttons gets the one
// it is nearer to the art of, not whichever was drawn last. Checked on every button the scenes
// build, dialogs included, as they wait hidden (a shrunk dialog keeps its proportions).
TEST_F(TouchTargets, NoTwoButtonsShownTogetherShareTouchArea) {
    std::string failures;
    for (const char* scene : {"Home", "Game"}) {
        ASSERT_TRUE(h.Boot(scene));
        failures += SharedAreas(scene);
    }
    EXPECT_TRUE(failures.empty()) << failures;
}

// A wide window lays the tray and its buttons out beside the grown board: the same rules hold.
TEST_F(TouchTargets, BesideTheGrownBoardOfAWideWindowTheButtonsStayThumbSizedAndApart) {
    std::string failures;
    for (const engine::Vec2 window : {engine::Vec2{1920, 1080}, engine::Vec2{2048, 1536}}) {
        SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
        h.Engine().SetScreenMapping({window.x, window.y});
        for (const Screen& screen : Screens()) {
            if (std::string(screen.scene) != "Game") continue;
            screen.enter(*this);
            ASSERT_GT(Bounds(h.Get("RotateButton")).xMin, Bounds(h.Get("Grid")).xMax)
                << "the rotate button sits beside the board";
            failures += Check(screen.name);
        }
        failures += SharedAreas("Game");
    }
    h.Engine().SetScreenMapping({});
    EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace
}  // namespace tenfold::testing
