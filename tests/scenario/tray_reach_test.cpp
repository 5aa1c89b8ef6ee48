// On a phone taller than 9:16 the tray and the hold frame sit down by the window's bottom, where
// the thumb rests, as far from its safe edge as on the reference screen; the board keeps its
// square in the middle, and a piece dragged from the lowered tray still lands where the finger
// aims (it is held as high above the finger as before).

#include <algorithm>

#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

class TrayReach : public BoardScenario {
protected:
    static engine::Rect Bounds(const engine::Node& node) {
        const auto c = node.WorldCorners();
        engine::Rect r{c[0].x, c[0].y, c[0].x, c[0].y};
        for (engine::Vec2 p : c)
            r = {std::min(r.xMin, p.x), std::min(r.yMin, p.y), std::max(r.xMax, p.x),
                 std::max(r.yMax, p.y)};
        return r;
    }
};

TEST_F(TrayReach, TheTrayFollowsTheBottomOfATallWindowAndItsPiecesStillLandWhereAimed) {
    struct Window {
        float width, height, safeBottom;
    };
    for (const Window w : {Window{1080, 2340, 0}, Window{1080, 2400, 0}, Window{1080, 2340, 63}}) {
        SCOPED_TRACE(std::to_string(int(w.height)) + " high, " + std::to_string(int(w.safeBottom)) +
                     " px under the safe area");
        Start(Record({}, {"Shape4", "Shape3.2", "Shape2.1"}));
        const float frameGap = Bounds(h.Get("FrameStorageShape")).yMin + 960;
        const engine::Rect board = Bounds(h.Get("Grid"));

        engine::ScreenMapping tall;
        tall.windowWidth = w.width;
        tall.windowHeight = w.height;
        tall.safeBottom = w.safeBottom;
        h.Engine().SetScreenMapping(tall);
        h.Step();
        const float bottom = h.Engine().Mapping().SafeBottomY();
        ASSERT_LT(bottom, -961.0f) << "the window is taller than the canvas";
        EXPECT_NEAR(Bounds(h.Get("FrameStorageShape")).yMin - bottom, frameGap, 1);
        EXPECT_LT(RestPoint(0).y, -650 - 100) << "the tray went down with the window";
        const engine::Rect now = Bounds(h.Get("Grid"));
        EXPECT_EQ(now.xMin, board.xMin);
        EXPECT_EQ(now.yMax, board.yMax);
        EXPECT_EQ(now.Width(), now.Height()) << "the board stays square";

        DropAt(0, 44);  // the 2 x 2 over cells 44, 45, 54, 55
        EXPECT_EQ(OccupiedLook(), (std::vector<int>{44, 45, 54, 55}));
        DropAt(1, 9);  // the column of three down the right edge
        EXPECT_EQ(OccupiedLook(), (std::vector<int>{9, 19, 29, 44, 45, 54, 55}));
        h.Engine().SetScreenMapping({});
    }
}

}  // namespace
}  // namespace tenfold::testing
