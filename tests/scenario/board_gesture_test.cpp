// Gestures that meet a piece while it is still moving on its own: popping in after a deal,
// travelling back after a refused drop. Nothing is picked up before such a tween ends, and a
// drop places only the piece under the finger.

#include <algorithm>
#include <cmath>

#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

class GestureScenario : public BoardScenario {
protected:
    /// Presses the piece, drags it sideways along the tray in `steps` frames and releases,
    /// checking after every frame that the piece is not where a held piece would be.
    void DragExpectingNothingInHand(int slot, int steps) {
        const engine::Vec2 from = RestPoint(slot);
        for (int i = 0; i <= steps; ++i) {
            const engine::Vec2 finger{from.x + 400.0f * static_cast<float>(i) / steps, from.y};
            if (i == 0)
                h.Press(finger);
            else
                h.Move(finger);
            const engine::Vec3 at = Piece(slot).GetNode().WorldPosition();
            const float dx = at.x - finger.x, dy = at.y - (finger.y + content::kHeldPieceLift);
            EXPECT_GT(std::sqrt(dx * dx + dy * dy), 100) << "follows the finger, frame " << i;
        }
        h.Release({from.x + 400, from.y});
    }
    /// Steps until the travelling piece's centre has come down into the row of a board cell.
    void StepUntilOverRow(int slot, int cell) {
        const float y = content::BoardCellCentre(cell).y;
        for (int i = 0; i < 30; ++i) {
            if (Piece(slot).GetNode().WorldPosition().y < y + content::kBoardPitch / 2) return;
            h.Step();
        }
        FAIL() << "the piece never passed the row of cell " << cell << "; at "
               << Piece(slot).GetNode().WorldPosition().y << ", aiming at " << y;
    }
};

TEST_F(GestureScenario, APieceStillPoppingInIsNotPickedUpByADrag) {
    ASSERT_TRUE(BinaryDataStream::Save(Record({}, {"Shape4", "Shape1", "Shape1"}),
                                       GameManager::gameDataKey));
    ASSERT_TRUE(h.Boot("Game"));
    h.StepSeconds(0.15);  // the pop-in lasts 0.6 s
    ASSERT_LT(Piece(0).GetNode().transform.localScale.x, 0.3f);
    DragExpectingNothingInHand(0, 6);
    EXPECT_TRUE(scores.empty());
    EXPECT_EQ(Count("MoveBack"), 0) << "no drop for a press that picked nothing up";
    h.StepSeconds(0.6);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    EXPECT_NEAR(Piece(0).GetNode().transform.localScale.x, 0.44f, 1e-3f) << "tray size";
    // Once the pop-in is over the same gesture lands the piece.
    DropAt(0, 44);
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{44, 45, 54, 55}));
}

TEST_F(GestureScenario, APieceTravellingBackIsNotPickedUpByADragOrATap) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "tap" : "drag");
        sounds.clear();
        scores.clear();
        Start(Record({0}, {"Shape4", "Shape1", "Shape1"}));
        DropAt(0, 0);  // over an occupied cell: refused, travels back for 0.25 s
        ASSERT_EQ(Count("MoveBack"), 1);
        if (tap)
            h.Tap(RestPoint(0));
        else
            DragExpectingNothingInHand(0, 4);
        EXPECT_EQ(Count("MoveBack"), 1) << "the second gesture dropped nothing";
        h.StepSeconds(0.3);
        EXPECT_TRUE(Piece(0).IsOnStartPosition());
        EXPECT_TRUE(Piece(0).GetNode().ActiveSelf());
        EXPECT_NEAR(Piece(0).GetNode().transform.localScale.x, 0.44f, 1e-3f);
        EXPECT_TRUE(scores.empty());
        EXPECT_EQ(OccupiedLook(), std::vector<int>{0});
    }
}

// Column 0 is occupied except cells 20, 40 and 60, so the single cell travelling back down
// it covers at most one free cell at a time.
std::vector<int> ColumnWithGaps() {
    return {0, 10, 30, 50, 70, 80, 90, 93};
}

TEST_F(GestureScenario, ATapOnAnotherPieceNeverLandsTheOneTravellingBack) {
    // Whatever frame of the travel the tap comes in, the travelling piece stays unplaced.
    for (int delay = 0; delay < 8; ++delay) {
        SCOPED_TRACE(delay);
        scores.clear();
        Start(Record(ColumnWithGaps(), {"Shape1", "Shape1", "Shape1"}));
        DropAt(0, 0);
        h.Step(delay);
        h.Tap(RestPoint(1));  // lifts the piece over occupied cell 93 and drops it there
        h.StepSeconds(0.4);
        EXPECT_TRUE(scores.empty());
        EXPECT_EQ(OccupiedLook(), ColumnWithGaps());
        for (int slot : {0, 1}) {
            EXPECT_TRUE(Piece(slot).IsOnStartPosition()) << slot;
            EXPECT_TRUE(Piece(slot).GetNode().ActiveSelf()) << slot;
        }
    }
}

TEST_F(GestureScenario, AFittingDropDuringAnotherPiecesTravelPlacesOnlyTheHeldPiece) {
    Start(Record(ColumnWithGaps(), {"Shape1", "Shape1", "Shape1"}));
    DropAt(0, 0);
    StepUntilOverRow(0, 20);
    h.Drag(RestPoint(1), PointerFor(1, 55), 2);
    EXPECT_EQ(scores, std::vector<int>{1});
    EXPECT_EQ(Count("Move"), 1);
    EXPECT_FALSE(Piece(1).GetNode().ActiveSelf()) << "the dropped piece landed";
    std::vector<int> expected = ColumnWithGaps();
    expected.push_back(55);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(OccupiedLook(), expected);
    h.StepSeconds(0.3);
    EXPECT_TRUE(Piece(0).IsOnStartPosition()) << "the travelling piece reached its slot";
    EXPECT_TRUE(Piece(0).GetNode().ActiveSelf()) << "and was not hidden with the landed one";
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->shapeData[0], "Shape1");
    EXPECT_FALSE(stored->shapeData[1].has_value());
}

TEST_F(GestureScenario, TheLastPieceLandingWhileAnotherParksDealsOnlyAfterTheParking) {
    Start(Record({}, {"Shape1", "Shape1"}));
    const engine::Vec3 frame = h.Get("FrameStorageShape").WorldPosition();
    DropAtPoint(0, {frame.x, frame.y - content::kHeldPieceLift});  // parks for 0.25 s
    h.Step();
    DropAt(1, 55);
    EXPECT_EQ(OccupiedLook(), std::vector<int>{55});
    h.StepSeconds(0.4);
    EXPECT_TRUE(h.Get("FrameStorageShape").GetComponent<FrameStorageShape>()->FrameOccupied);
    EXPECT_EQ(Piece(3).CurrentShapeData->name, "Shape1");
    for (int slot : {0, 1, 2}) {
        EXPECT_TRUE(Piece(slot).GetNode().ActiveSelf()) << "a new tray of three, slot " << slot;
        EXPECT_TRUE(Piece(slot).IsOnStartPosition()) << slot;
    }
}

}  // namespace
}  // namespace tenfold::testing
