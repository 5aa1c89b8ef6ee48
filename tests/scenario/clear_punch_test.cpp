// A clear on the real "Game" scene, played through gestures: a band sweeps each cleared line,
// sparks burst from each cleared cell and are gone within their time, three lines shake the
// board and put it back where it was, and "Reduce motion", switched on in the settings dialog
// and kept in the prefs file, leaves the sweep but takes the sparks and the shake away.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/clear_effects.h"
#include "content/views/game_layout.h"
#include "platform/prefs.h"
#include "session/reduce_motion.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

class ClearPunch : public BoardScenario {
protected:
    /// Rows 0 to 2 full but for column 0; the tray's first piece is the column of three.
    static GameData ThreeRowsShort() {
        std::vector<int> cells;
        for (int row = 0; row < 3; ++row)
            for (int column = 1; column < 10; ++column) cells.push_back(row * 10 + column);
        return Record(cells, {"Shape3.2", "Shape4", "Shape2.1"});
    }
    /// The canvas points of the shown nodes named `name` under `path`.
    std::vector<engine::Vec2> Shown(std::string_view path) {
        std::vector<engine::Vec2> points;
        engine::Node& parent = h.Get(path);
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            if (parent.Child(i).ActiveInHierarchy())
                points.push_back(parent.Child(i).WorldPosition().XY());
        return points;
    }
    std::vector<engine::Vec2> Sparks() { return Shown("ClearEffects/Particles"); }
    std::vector<engine::Vec2> Sweeps() {
        std::vector<engine::Vec2> bands;
        engine::Node& effects = h.Get("ClearEffects");
        for (std::size_t i = 0; i < effects.ChildCount(); ++i)
            if (effects.Child(i).Name() == "Sweep" && effects.Child(i).ActiveInHierarchy())
                bands.push_back(effects.Child(i).WorldPosition().XY());
        return bands;
    }
    void SwitchReduceMotionOn() {
        h.Tap(h.CentreOf(h.Get("Canvas/SettingsButton")));
        h.StepSeconds(0.7);
        h.Tap(h.CentreOf(h.Get("SettingsPopup/ReduceMotionButton")));
        h.StepSeconds(0.3);
        h.Tap(h.CentreOf(h.Get("SettingsPopup/CloseButton")));
        h.StepSeconds(0.7);
    }
};

TEST_F(ClearPunch, ThreeLinesSweepBurstFromEveryCellAndShakeUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduce motion" : "full motion");
        Start(ThreeRowsShort());
        if (reduced) {
            SwitchReduceMotionOn();
            ASSERT_TRUE(h.Get("ReduceMotionButton/Clicked").ActiveSelf()) << "the switch shows on";
        }
        const engine::Vec3 rest = h.Get("Grid").transform.localPosition;
        DropAt(0, 0);
        ASSERT_EQ(OccupiedLook().size(), 0u) << "the three rows cleared";

        // One band per cleared row, on its row.
        const std::vector<engine::Vec2> bands = Sweeps();
        ASSERT_EQ(bands.size(), 3u);
        for (int row = 0; row < 3; ++row) {
            const float y = content::BoardCellCentre(row * 10).y;
            EXPECT_TRUE(std::any_of(bands.begin(), bands.end(),
                                    [y](engine::Vec2 b) { return std::abs(b.y - y) < 1; }))
                << "no band on row " << row;
        }

        const std::vector<engine::Vec2> sparks = Sparks();
        if (reduced) {
            EXPECT_TRUE(sparks.empty());
        } else {
            // Each cleared cell throws its own: a spark lies near every one of the 30 cells.
            for (int cell = 0; cell < 30; ++cell) {
                const engine::Vec2 c = content::BoardCellCentre(cell);
                EXPECT_TRUE(std::any_of(
                    sparks.begin(), sparks.end(),
                    [c](engine::Vec2 s) { return std::hypot(s.x - c.x, s.y - c.y) < 60; }))
                    << "no spark from cell " << cell;
            }
        }

        bool moved = false;
        for (int frame = 0; frame * support::Harness::kFrame < ClearEffects::kParticleLife;
             ++frame) {
            h.Step();
            moved = moved || !(h.Get("Grid").transform.localPosition == rest);
        }
        h.Step(2);
        EXPECT_EQ(moved, !reduced) << "the board shakes only with full motion";
        EXPECT_EQ(h.Get("Grid").transform.localPosition, rest) << "the shake puts it back";
        EXPECT_TRUE(Sparks().empty()) << "every spark is gone within its time";
        EXPECT_FALSE(h.Get("ClearEffects/Particles").ActiveSelf());
        EXPECT_TRUE(Sweeps().empty());
    }
    // Kept in the prefs file, where the save record's format is not touched.
    EXPECT_EQ(platform::Prefs(platform::GetPrefs().File()).GetInt(kReduceMotionKey), 1);
}

// The window turned in the middle of a shake: the layout moves the board, and the shake's end
// leaves it where the layout put it, not where it stood before the turn.
TEST_F(ClearPunch, AShakeDuringATurnOfTheWindowEndsWhereTheLayoutPutsTheBoard) {
    Start(ThreeRowsShort());
    DropAt(0, 0);
    ASSERT_EQ(OccupiedLook().size(), 0u) << "the three rows cleared";
    h.Step(3);
    engine::ScreenMapping wide;
    wide.windowWidth = 1920;
    wide.windowHeight = 1080;
    h.Engine().SetScreenMapping(wide);
    h.Step();
    h.StepSeconds(ClearEffects::kParticleLife + 0.1f);
    const engine::Vec3 settled = h.Get("Grid").transform.localPosition;
    const content::BoardPlacement laidOut = content::BoardFor(wide);
    EXPECT_NEAR(settled.x, laidOut.centre.x, 0.01f);
    EXPECT_NEAR(settled.y, laidOut.centre.y, 0.01f);
    h.Engine().SetScreenMapping({});
}

// Two lines cleared in the board's middle (as the tutorial's first drop does): the word of praise
// and the clear's floating points share the middle, and the word stands off them while both show.
TEST_F(ClearPunch, TheWordOfPraiseNeverCoversTheFloatingPointsOfItsClear) {
    std::vector<int> cells;
    for (int row = 4; row < 6; ++row)
        for (int column = 0; column < 10; ++column)
            if (column != 4 && column != 5) cells.push_back(row * 10 + column);
    Start(Record(cells, {"Shape4", "Shape1", "Shape1"}));
    DropAt(0, 44);
    ASSERT_EQ(OccupiedLook().size(), 0u) << "the two rows cleared";
    engine::Node& word = h.Get("Praise/Word");
    engine::Node& points = h.Get("ScoreArea/LineScore");
    auto box = [](engine::Node& node) {
        float lo = 1e9f, hi = -1e9f;
        for (engine::Vec2 c : node.WorldCorners()) lo = std::min(lo, c.y), hi = std::max(hi, c.y);
        return std::pair{lo, hi};
    };
    int together = 0;
    for (int frame = 0; frame < 70; ++frame) {
        h.Step();
        if (!word.ActiveInHierarchy() || points.ChildCount() == 0) continue;
        ++together;
        const auto [wordLow, wordHigh] = box(word);
        const auto [pointsLow, pointsHigh] = box(points.Child(0));
        EXPECT_TRUE(wordLow >= pointsHigh || wordHigh <= pointsLow)
            << "frame " << frame << ": word " << wordLow << ".." << wordHigh << ", points "
            << pointsLow << ".." << pointsHigh;
    }
    EXPECT_GT(together, 30) << "the word and the points show together";
}

TEST_F(ClearPunch, TwoLinesNeitherShakeTheBoardNorOneLineCallsForPraise) {
    // Row 0 short of cell 0, rows 1 and 2 short of cells 10 and 20: a single cell clears one
    // line (no praise), then the column of two clears two (not enough to shake).
    std::vector<int> cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column < 10; ++column) cells.push_back(row * 10 + column);
    Start(Record(cells, {"Shape1", "Shape2.2", "Shape4"}));
    const engine::Vec3 rest = h.Get("Grid").transform.localPosition;
    engine::Node& word = h.Get("Praise/Word");
    DropAt(0, 0);
    EXPECT_EQ(Sweeps().size(), 1u);
    bool praised = false, moved = false;
    for (int frame = 0; frame < 90; ++frame) {
        h.Step();
        praised = praised || word.ActiveInHierarchy();
        moved = moved || !(h.Get("Grid").transform.localPosition == rest);
    }
    EXPECT_FALSE(praised) << "one line earns no word";
    h.Clock().Advance(6000);  // past the combo window: two lines on their own
    DropAt(1, 10);
    EXPECT_EQ(Sweeps().size(), 2u);
    for (int frame = 0; frame < 60; ++frame) {
        h.Step();
        moved = moved || !(h.Get("Grid").transform.localPosition == rest);
        praised = praised || word.ActiveInHierarchy();
    }
    EXPECT_FALSE(moved);
    EXPECT_TRUE(praised);
}

}  // namespace
}  // namespace tenfold::testing
