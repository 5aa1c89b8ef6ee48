// Tall and wide windows: the scenes fill the whole window, the top and bottom bars sit at its
// edges (inside the safe area), the board stays square (centred in a tall one, grown in a wide
// one), and nothing drawn is cut off.

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/views/game_layout.h"
#include "engine/graphic.h"
#include "engine/screen_anchor.h"
#include "scene_frames.h"

namespace frontend {
namespace {

using engine::Vec2;
using testing::WorldBounds;

struct Window {
    int width, height;
};

// One scene to boot and the nodes whose distance to the top or bottom edge must stay the same in
// any window.
struct SceneBars {
    const char* scene;
    std::vector<const char*> top, bottom;
};

const SceneBars kScenes[] = {
    {"Home", {"CheckinButton", "LeaderboardButton"}, {}},
    {"Game", {"HighScore", "Keys", "SettingsButton"}, {"RotateButton", "CaseButton"}},
};

// SceneFrames is a plain fixture, so WithParamInterface is added to supply GetParam.
class ScreenLayout : public testing::SceneFrames, public ::testing::WithParamInterface<Window> {
protected:
    // Every node drawn now, with its rectangle in canvas space.
    void ForEachDrawn(const engine::Node& node, const std::function<void(const engine::Node&)>& f) {
        // An inactive node hides its whole subtree, so the walk stops here.
        if (!node.ActiveInHierarchy()) return;
        // A disabled or fully transparent graphic is passed over, but its children are still
        // visited.
        if (const engine::Graphic* g = node.GetGraphic(); g && g->Enabled() && g->color.a > 0)
            f(node);
        for (std::size_t i = 0; i < node.ChildCount(); ++i) ForEachDrawn(node.Child(i), f);
    }
};

TEST_P(ScreenLayout, TheSceneFillsTheWindowWithTheBarsAtItsEdgesAndNothingCutOff) {
    const Window w = GetParam();
    for (const SceneBars& s : kScenes) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(h.Boot(s.scene));
        h.StepSeconds(1);
        // Where the bars sit on the reference screen.
        Draw(1080, 1920);
        std::vector<float> topGap, bottomGap;
        for (const char* name : s.top) topGap.push_back(960 - WorldBounds(h.Get(name)).yMax);
        for (const char* name : s.bottom) bottomGap.push_back(WorldBounds(h.Get(name)).yMin + 960);
        const engine::Rect board =
            std::string(s.scene) == "Game" ? WorldBounds(h.Get("Grid")) : engine::Rect{};

        Draw(w.width, w.height);
        if (const char* dir = std::getenv("TENFOLD_TEST_SHOTS"))
            canvas->WritePng(std::string(dir) + "/" + s.scene + "-" + std::to_string(w.width) +
                                 "x" + std::to_string(w.height) + ".png",
                             nullptr);
        const engine::ScreenMapping& m = h.Engine().Mapping();
        const Vec2 size = m.CanvasSize();
        // No bars: every pixel of the window's border shows the scene, not the clear colour.
        int bars = 0;
        auto bar = [&](int x, int y) {
            auto p = canvas->Pixel(x, y);
            bars += p[0] < 30 && p[1] < 30 && p[2] < 70;
        };
        for (int x = 0; x < w.width; x += 7) bar(x, 0), bar(x, w.height - 1);
        for (int y = 0; y < w.height; y += 7) bar(0, y), bar(w.width - 1, y);
        EXPECT_EQ(bars, 0) << "border pixels showing the clear colour";
        for (std::size_t i = 0; i < s.top.size(); ++i)
            EXPECT_NEAR(m.SafeTopY() - WorldBounds(h.Get(s.top[i])).yMax, topGap[i], 1) << s.top[i];
        // A wide window lays the game out beside a grown board (its own test checks where).
        const bool landscape = tenfold::content::LandscapeFor(m).has_value();
        for (std::size_t i = 0; i < s.bottom.size() && !landscape; ++i)
            EXPECT_NEAR(WorldBounds(h.Get(s.bottom[i])).yMin - m.SafeBottomY(), bottomGap[i], 1)
                << s.bottom[i];
        if (board.Width() > 0) {
            const engine::Rect now = WorldBounds(h.Get("Grid"));
            EXPECT_NEAR(now.Width(), now.Height(), 0.5f);
            if (landscape) {
                EXPECT_GT(now.Height(), board.Height() * 1.4f);
            } else {
                EXPECT_NEAR(now.Width(), board.Width(), 0.5f);
                EXPECT_NEAR((now.xMin + now.xMax) / 2, 0, 0.5f);
                EXPECT_NEAR((now.yMin + now.yMax) / 2, (board.yMin + board.yMax) / 2, 0.5f);
            }
        }
        int drawn = 0;
        h.Engine().ForEachRoot([&](const engine::Node& root) {
            ForEachDrawn(root, [&](const engine::Node& node) {
                ++drawn;
                const engine::Rect r = WorldBounds(node);
                EXPECT_TRUE(r.xMin >= -size.x / 2 - 1 && r.xMax <= size.x / 2 + 1 &&
                            r.yMin >= -size.y / 2 - 1 && r.yMax <= size.y / 2 + 1)
                    << node.Path() << " is cut off: " << r.xMin << ".." << r.xMax << " x " << r.yMin
                    << ".." << r.yMax << " in a window of " << size.x << " x " << size.y;
            });
        });
        EXPECT_GT(drawn, 10);
        for (const TextPlacement& t : renderer->Texts())
            EXPECT_TRUE(t.drawn.xMin >= -size.x / 2 - 1 && t.drawn.xMax <= size.x / 2 + 1 &&
                        t.drawn.yMin >= -size.y / 2 - 1 && t.drawn.yMax <= size.y / 2 + 1)
                << "\"" << t.text << "\" is cut off";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayout,
                         ::testing::Values(Window{1080, 1920}, Window{1080, 2340},
                                           Window{1440, 3200}, Window{1920, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A notch and a home bar: the bars move inside what the platform reports as safe, the buttons
// answer where they are drawn, and dims still cover the whole window.
using SafeArea = testing::SceneFrames;

TEST_F(SafeArea, BarsStayInsideTheSafeAreaAndAnswerWhereTheyAreDrawn) {
    ASSERT_TRUE(h.Boot("Game"));
    h.StepSeconds(1);
    // Only the insets are set: Draw fills in the window size.
    engine::ScreenMapping notch;
    notch.safeTop = 132;
    notch.safeBottom = 60;
    Draw(1080, 2340, notch);
    const engine::ScreenMapping& m = h.Engine().Mapping();
    // Half of 2340 is 1170, and the notch takes 132, leaving 1038.
    EXPECT_FLOAT_EQ(m.SafeTopY(), 1170 - 132);
    const engine::Rect gear = WorldBounds(h.Get("SettingsButton"));
    EXPECT_LT(gear.yMax, m.SafeTopY());
    // The button's top must lie between 918 and 1038, close under the notch and not merely
    // somewhere below it.
    EXPECT_GT(gear.yMax, m.SafeTopY() - 120);
    EXPECT_GT(WorldBounds(h.Get("CaseButton")).yMin, m.SafeBottomY());
    h.Tap(h.CentreOf(h.Get("SettingsButton")));
    h.StepSeconds(0.5);
    engine::Node& dialog = h.Get("SettingsDialog");
    ASSERT_TRUE(dialog.ActiveInHierarchy());
    const engine::Rect dim = WorldBounds(dialog);
    // The dim spans the full 2340 and not the 2148 left between the insets.
    EXPECT_NEAR(dim.Height(), 2340, 1);
    EXPECT_NEAR(dim.Width(), 1080, 1);
}

}  // namespace
}  // namespace frontend
