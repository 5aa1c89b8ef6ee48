// Rotate mode on the real "Game" scene: the rotate button, turning pieces by taps, the icons
// over the pieces, and what placing a turned piece costs.

#include <algorithm>

#include "content/views/rotation_view.h"
#include "economy/rotate_handler.h"
#include "economy/shape_rotate_icon.h"
#include "engine/text.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

using State = RotateHandler::State;

// Plays rotate mode by taps and drops and compares what the player sees with the record in memory
// and on disk. A test loads a tray and a rotation count, switches the mode on with the button,
// taps pieces to turn them and drops them. A turn is provisional: a rotation is spent when a piece
// lands in another orientation than it started with, and leaving the mode or the scene turns it
// back. The button must be tapped before the pieces, since outside the mode a tap does nothing to
// them. The lists of clicks and sounds carry on over a restart, so loops that count from zero
// clear them.
class RotateScenario : public BoardScenario {
protected:
    // The base set-up runs first, because the subscription is added to a member that belongs to
    // the base.
    void SetUp() override {
        BoardScenario::SetUp();
        listen.Add(GameEvents::OnClickShape, [this](int i) { clicks.push_back(i); });
    }
    // The count goes into the record before the start, so that the button and its text come up
    // from loaded data. Slots not named in the tray stay empty.
    void StartWith(std::vector<std::optional<std::string>> tray, int rotations,
                   const std::vector<int>& occupied = {}) {
        GameData record = Record(occupied, std::move(tray));
        record.numberOfRotation = rotations;
        Start(record);
    }
    RotateHandler& Button() { return *h.Get("RotateButton").GetComponent<RotateHandler>(); }
    ShapeRotateIcon& Icons() { return *h.Get("Shapes").GetComponent<ShapeRotateIcon>(); }
    // Slots count from 0 but the icon nodes from 1, so slot 0 has "RotateIcon1".
    engine::Node& Icon(int slot) { return h.Get("RotateIcon" + std::to_string(slot + 1)); }
    void TapButton() {
        h.Tap({content::kRotateButtonX, content::kRotateButtonY});
        h.StepSeconds(0.3);  // past the punch
    }
    /// A tap on the piece, then past its turn and the touch guard.
    void TapPiece(int slot) {
        h.Tap(RestPoint(slot));
        h.StepSeconds(0.25);
    }
    // A turn exchanges the piece's data, so the name tells the orientation: one turn takes
    // "Shape8.1" to "Shape8.2".
    std::string Name(int slot) { return Piece(slot).CurrentShapeData->name; }
    float Turn(int slot) { return Piece(slot).GetNode().transform.localRotation; }
    std::string CountText() { return Button().numberOfRotation->text; }
    /// The look shown: "Normal", "Clicked" or "Disable"; "" unless exactly one shows.
    std::string Look() {
        std::string shown;
        int count = 0;
        for (engine::Node* look :
             {Button().normalImage, Button().clickedImage, Button().disableImage}) {
            if (!look->ActiveSelf()) continue;
            shown = look->Name();
            ++count;
        }
        return count == 1 ? shown : "";
    }
    // Reads the saved file rather than the record in memory. -1 means that nothing could be read
    // and cannot be mistaken for a real count.
    int StoredRotations() {
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        return stored ? stored->numberOfRotation : -1;
    }
    // Slots in the order their pieces took a tap as a turn. Taps outside rotate mode, drags and
    // swallowed clicks leave no entry.
    std::vector<int> clicks;
};

TEST_F(RotateScenario, TheButtonShowsTheCountAndIsDisabledWithoutRotations) {
    const struct {
        int rotations;
        State state;
        const char* look;
    } cases[] = {
        {0, State::Disable, "Disable"}, {1, State::Normal, "Normal"}, {7, State::Normal, "Normal"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotations);
        sounds.clear();
        StartWith({"Shape8.1"}, c.rotations);
        EXPECT_EQ(Button().rotateState, c.state);
        EXPECT_EQ(Look(), c.look);
        EXPECT_EQ(CountText(), std::to_string(c.rotations));
        TapButton();
        const bool usable = c.rotations != 0;
        EXPECT_EQ(Count("Button"), usable ? 1 : 0);
        EXPECT_EQ(Button().rotateState, usable ? State::Clicked : State::Disable);
        EXPECT_EQ(Icon(0).ActiveSelf(), usable);
        EXPECT_FALSE(Icon(1).ActiveSelf());  // an empty slot's icon spins hidden
        // Four icons spin although the tray holds a single piece, so the number of tweens follows
        // the mode and not the pieces.
        EXPECT_EQ(Icons().RotateTweens().size(), usable ? 4u : 0u);
        // Not in rotate mode, a tap neither turns the piece nor counts.
        TapPiece(0);
        EXPECT_EQ(Name(0), usable ? "Shape8.2" : "Shape8.1");
    }
}

// Follows one turned piece from tap to landing, then the label through its whole flight.
TEST_F(RotateScenario, PlacingATurnedPieceSpendsOneRotationAndFloatsTheLabel) {
    StartWith({"Shape8.1"}, 2);
    TapButton();
    EXPECT_EQ(Look(), "Clicked");
    TapPiece(0);
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(Name(0), "Shape8.2");
    EXPECT_NEAR(Turn(0), -90, 1e-3f);
    // The piece stands at -90 degrees and each cell at +90 within it, which add up to 0 on the
    // screen.
    for (ShapeSquare* cell : Piece(0).Cells())  // cells turned back to stay upright
        EXPECT_NEAR(cell->GetNode().transform.localRotation, 90, 1e-3f);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());

    engine::Node& floater = h.Get("RotateRemoveKey");
    const float restY = floater.transform.localPosition.y;
    // "Shape8.2" lies flat, so from cell 0 it covers 0 to 3.
    DropAt(0, 0);
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 1);
    EXPECT_EQ(StoredRotations(), 1);  // written by the placement's save
    EXPECT_EQ(CountText(), "1");
    // One rotation is left, so the mode stays on after the landing.
    EXPECT_EQ(Button().rotateState, State::Clicked);
    // Half a second in, the label is above its place and still visible. At 1.2 s it is back at
    // rest with an alpha of 0, ready for the next charge.
    h.StepSeconds(0.5);
    EXPECT_GT(floater.transform.localPosition.y, restY + 1);
    EXPECT_GT(floater.GetComponent<engine::Text>()->color.a, 0.5f);
    h.StepSeconds(0.7);
    EXPECT_NEAR(floater.transform.localPosition.y, restY, 1e-3f);
    EXPECT_EQ(floater.GetComponent<engine::Text>()->color.a, 0);
}

TEST_F(RotateScenario, AFullCycleOrSwitchingOffChargesNothing) {
    // What counts at the landing is the orientation, not the number of taps. "Shape6.1" is itself
    // again after four turns and "Shape8.1" after two, so both land free. "Shape7.1" is turned
    // once and set back by switching the mode off.
    const struct {
        const char* piece;
        int turns;
        bool switchOff;
    } cases[] = {{"Shape6.1", 4, false}, {"Shape8.1", 2, false}, {"Shape7.1", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        StartWith({c.piece, "Shape1"}, 3);  // a second piece: landing deals nothing
        TapButton();
        for (int i = 0; i < c.turns; ++i) TapPiece(0);
        if (c.switchOff) {
            EXPECT_NE(Name(0), c.piece);
            TapButton();
            EXPECT_EQ(Button().rotateState, State::Normal);
            EXPECT_EQ(Look(), "Normal");
            EXPECT_FALSE(Icon(0).ActiveSelf());
            EXPECT_TRUE(Icons().RotateTweens().empty());
            // Switching off resets the angle as well as the name; a piece with only one of them
            // undone would look different from what it places.
            EXPECT_EQ(Turn(0), 0);
        }
        EXPECT_EQ(Name(0), c.piece);
        DropAt(0, 0);
        EXPECT_FALSE(Piece(0).GetNode().ActiveSelf()) << "landed";
        EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 3);
        EXPECT_EQ(CountText(), "3");
    }
}

TEST_F(RotateScenario, SpendingTheLastRotationEndsRotateModeAndUndoesOtherTurns) {
    StartWith({"Shape8.1", "Shape6.1", "Shape1"}, 1);
    TapButton();
    TapPiece(0);
    // Two pieces can be turned with a single rotation left, because a tap does not charge; the
    // landing does.
    TapPiece(1);
    ASSERT_EQ(Name(1), "Shape6.2");
    // This landing takes the count from 1 to 0. That ends the mode, and the piece in slot 1,
    // turned but not paid for, goes back to "Shape6.1".
    DropAt(0, 0);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 0);
    EXPECT_EQ(CountText(), "0");
    EXPECT_EQ(Button().rotateState, State::Disable);
    EXPECT_EQ(Look(), "Disable");
    EXPECT_EQ(Name(1), "Shape6.1");
    EXPECT_EQ(Turn(1), 0);
    for (int slot : {1, 2}) EXPECT_FALSE(Icon(slot).ActiveSelf()) << slot;
    EXPECT_TRUE(Icons().RotateTweens().empty());
    // Out of rotate mode a press picks the piece up at once again.
    h.Press(RestPoint(1));
    // In rotate mode the same press would first have to be held, as the next test shows.
    EXPECT_FALSE(Piece(1).IsOnStartPosition());
    h.Release(RestPoint(1));
    sounds.clear();
    TapButton();
    EXPECT_EQ(Count("Button"), 0);
}

// In rotate mode a press can become a tap or a drag, and the time it is held decides. The test
// first holds one past the limit, then taps.
TEST_F(RotateScenario, OnlyAHeldPressPicksUpAndATurnIsNotRestartedWhileRunning) {
    StartWith({"Shape8.1"}, 2);
    TapButton();
    h.Press(RestPoint(0));
    // 0.2 s is below the holding time and a total of 0.35 s is above it, so the piece must rest at
    // the first check and be lifted at the second.
    h.StepSeconds(0.2);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    EXPECT_TRUE(Icon(0).ActiveSelf());
    h.StepSeconds(0.15);  // 0.3 s after the press
    EXPECT_FALSE(Piece(0).IsOnStartPosition());
    EXPECT_FALSE(Icon(0).ActiveSelf());
    h.Release(RestPoint(0));
    h.StepSeconds(0.3);  // refused: travels back, icon again, no turn
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    EXPECT_TRUE(Icon(0).ActiveSelf());
    // The release after a pick-up does not count as a tap, even though the finger never moved.
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Name(0), "Shape8.1");

    h.Tap(RestPoint(0));
    // The handler is called directly so that the second click falls within the running turn. If it
    // were accepted, there would be two entries and the name would be back at "Shape8.1".
    Piece(0).OnPointerClick({});  // a second tap while the piece still turns
    h.StepSeconds(0.3);
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(Name(0), "Shape8.2");
    EXPECT_NEAR(Turn(0), -90, 1e-3f);
}

// A drag ends without a tap; the press after it starts afresh, so its tap turns the piece,
// whether the drag was refused or the piece was dragged after a long press.
TEST_F(RotateScenario, TheTapAfterADragTurnsThePiece) {
    for (const bool longPressFirst : {false, true}) {
        SCOPED_TRACE(longPressFirst);
        clicks.clear();
        // Cells 0 to 3 are taken, so a drop at cell 0 is refused and the piece travels back.
        StartWith({"Shape8.1"}, 2, {0, 1, 2, 3});
        TapButton();
        if (longPressFirst) {
            h.Press(RestPoint(0));
            h.StepSeconds(0.35);  // picked up
            h.Move(PointerFor(0, 0));
            h.Release(PointerFor(0, 0));
        } else {
            DropAt(0, 0);
        }
        h.StepSeconds(0.3);
        // The sounds are not cleared between the passes, so the second one sees its own refusal on
        // top of the first.
        ASSERT_EQ(Count("MoveBack"), longPressFirst ? 2 : 1);  // occupied: refused
        ASSERT_TRUE(Piece(0).IsOnStartPosition());
        TapPiece(0);
        EXPECT_EQ(clicks, std::vector<int>{0});
        EXPECT_EQ(Name(0), "Shape8.2");
    }
}

TEST_F(RotateScenario, ATurnedPieceThatIsRefusedStaysTurnedAndProvisional) {
    StartWith({"Shape8.1"}, 2, {0, 1, 2, 3});
    TapButton();
    TapPiece(0);
    DropAt(0, 0);  // occupied
    h.StepSeconds(0.3);
    EXPECT_EQ(Count("MoveBack"), 1);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    EXPECT_EQ(Name(0), "Shape8.2");
    EXPECT_NEAR(Turn(0), -90, 1e-3f);
    // A refused drop is free, and it does not undo the turn either.
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 2);
    // The free row below accepts the same turned piece. Only now is the rotation spent, 2 becoming
    // 1.
    DropAt(0, 10);
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{0, 1, 2, 3, 10, 11, 12, 13}));
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 1);
}

TEST_F(RotateScenario, TheFirstTapOnADealtPieceTurnsIt) {
    for (const bool modeBeforeDeal : {true, false}) {
        SCOPED_TRACE(modeBeforeDeal);
        clicks.clear();
        StartWith({"Shape8.1"}, 2);
        if (modeBeforeDeal) TapButton();
        // The deal is requested directly. Slot 1 was empty until then, so the piece tapped later
        // is certainly a dealt one.
        GameEvents::RequestNewShapes();
        h.StepSeconds(0.8);
        if (modeBeforeDeal) {
            EXPECT_TRUE(Icon(1).ActiveSelf());  // the deal shows the icons of the new pieces
        } else {
            TapPiece(1);  // rotate mode off: does not turn
            TapButton();
        }
        // Neither the deal nor the tap made while the mode was off may have left an entry, or the
        // final check would count it.
        EXPECT_TRUE(clicks.empty());
        TapPiece(1);
        EXPECT_EQ(clicks, std::vector<int>{1});
    }
}

TEST_F(RotateScenario, OnlyTheClickOfTheReleaseThatDealtIsSwallowed) {
    StartWith({"Shape1"}, 2);
    TapButton();
    // Queued before the release, since the landing of the only piece deals at once and draws these
    // numbers.
    h.Random().QueueInts({15, 15, 15});  // "Shape8.1" in every slot
    // Held without moving, the piece sits a lift above the finger: over cell 90.
    const engine::Vec2 finger{RestPoint(0).x - 30, RestPoint(0).y + 50};
    h.Press(finger);
    h.StepSeconds(0.35);  // a long press picks it up
    h.Release(finger);    // lands, and the last piece landing deals a new tray
    EXPECT_EQ(OccupiedLook(), std::vector<int>{90});
    EXPECT_EQ(Name(0), "Shape8.1");
    // The finger is let go near slot 0, where a new piece has just appeared, so the click of that
    // release would otherwise turn it.
    EXPECT_TRUE(clicks.empty()) << "the release's own click does not turn the new piece";
    h.StepSeconds(0.8);
    // The next tap must count again: just one click is dropped, not those after it.
    TapPiece(0);
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(Name(0), "Shape8.2");
}

TEST_F(RotateScenario, ATurnIsUndoneWhenTheSceneIsLeftAndNeverLandsForFree) {
    // One pass leaves the turned piece in its tray slot, the other moves it to the storage frame,
    // which is slot 3. Both must lose the turn.
    for (const bool parkIt : {false, true}) {
        SCOPED_TRACE(parkIt ? "parked in the frame" : "left in the tray");
        StartWith({"Shape8.1", "Shape1", "Shape1"}, 2);
        TapButton();
        TapPiece(0);
        ASSERT_EQ(Name(0), "Shape8.2");
        const int slot = parkIt ? 3 : 0;
        if (parkIt) {
            const engine::Vec2 frame = h.CentreOf(h.Get("FrameStorageShape"));
            // A held piece sits above the pointer by the lift, so the pointer aims that much below
            // the frame's centre.
            DropAtPoint(0, {frame.x, frame.y - content::kHeldPieceLift});
            h.StepSeconds(0.35);
            ASSERT_EQ(Name(3), "Shape8.2");
        } else {
            DropAt(1, 0);  // another piece lands: the tray is saved
        }
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored);
        // The save holds the unturned name while memory still has "Shape8.2". Storing the turned
        // name would give the turn away, because after loading it would pass for the starting
        // orientation.
        EXPECT_EQ(stored->shapeData[static_cast<std::size_t>(slot)], "Shape8.1");
        // Home and back: rotate mode is over, and so is the turn.
        ASSERT_TRUE(h.Boot("Home"));
        h.StepSeconds(0.5);
        ASSERT_TRUE(h.Boot("Game"));
        h.StepSeconds(0.8);
        EXPECT_EQ(Button().rotateState, State::Normal);
        EXPECT_EQ(Name(slot), "Shape8.1");
        // From cell 7 a flat piece of four would run past the edge of the row, so landing here
        // also shows that the piece stands upright again.
        DropAt(slot, 7);
        EXPECT_FALSE(Piece(slot).GetNode().ActiveSelf()) << "landed";
        EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 2);
    }
}

TEST_F(RotateScenario, ACaseOpenedInRotateModeLeavesTheButtonOn) {
    GameData record = Record({}, {"Shape8.1"});
    record.numberOfRotation = 2;
    record.keys = 25;
    Start(record);
    TapButton();
    TapPiece(0);
    ASSERT_EQ(Name(0), "Shape8.2");
    h.Tap(h.CentreOf(h.Get("Canvas/CasePanel/CaseButton")));
    h.StepSeconds(3.7);  // the opening animation ends
    // The case adds 5 to the 2 rotations. The turned piece has cost nothing yet, so the sum is 7.
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 7);
    EXPECT_EQ(CountText(), "7");
    // A refresh of the count must not set the button back to its normal look while the mode is
    // still on, or look and behaviour would part.
    EXPECT_EQ(Button().rotateState, State::Clicked);
    EXPECT_EQ(Look(), "Clicked");
    EXPECT_EQ(Name(0), "Shape8.2");
    EXPECT_TRUE(Icon(0).ActiveSelf());
    // One tap switches everything off, as the button showed.
    TapButton();
    EXPECT_EQ(Look(), "Normal");
    EXPECT_EQ(Name(0), "Shape8.1");
    EXPECT_FALSE(Icon(0).ActiveSelf());
    EXPECT_TRUE(Icons().RotateTweens().empty());
}

TEST_F(RotateScenario, ARotationCountNeverGoesBelowZero) {
    // A stored -3 is raised to 0 on loading, so the case's 5 give 5 and not 2. A reward of -5 is
    // replaced by the default 5, so 1 becomes 6 and not -4.
    const struct {
        const char* name;
        int rotations;
        int rotatesGetFromChest;
        int afterCase;
    } cases[] = {{"a damaged save", -3, 5, 5},
                 {"a negative case reward takes the default", 1, -5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        clicks.clear();
        GameData record = Record({}, {"Shape8.1"});
        record.numberOfRotation = c.rotations;
        record.rotatesGetFromChest = c.rotatesGetFromChest;
        record.keys = 25;
        Start(record);
        const int loaded = std::max(0, c.rotations);
        EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, loaded);
        EXPECT_EQ(CountText(), std::to_string(loaded));
        EXPECT_EQ(Look(), loaded > 0 ? "Normal" : "Disable");
        TapButton();
        TapPiece(0);
        EXPECT_EQ(clicks.size(), loaded > 0 ? 1u : 0u) << "turns only with rotations left";
        // Leaves rotate mode again, so that the case is opened from the normal state in this pass.
        if (loaded > 0) TapButton();
        h.Tap(h.CentreOf(h.Get("Canvas/CasePanel/CaseButton")));
        h.StepSeconds(3.7);
        EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, c.afterCase);
        EXPECT_EQ(CountText(), std::to_string(c.afterCase));
        // The corrected count has to reach the disk too, not just the record in memory.
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->numberOfRotation, c.afterCase);
    }
}

}  // namespace
}  // namespace tenfold::testing
