// Short sounds answer the hand: a piece lifted, parked in the hold frame or turned, a check-in
// claimed, and a tap on a tile that pays nothing. Each is played by the scene's own players.

#include <algorithm>
#include <string>

#include "content/views/game_board.h"
#include "content/views/rotation_view.h"
#include "tests/scenario/board_support.h"
#include "tests/scenario/checkin_support.h"

namespace tenfold::testing {
namespace {

int Played(support::Harness& h, const std::string& clip) {
    const auto clips = h.Audio().PlayedClips();
    return int(std::count(clips.begin(), clips.end(), clip));
}

class PieceSounds : public BoardScenario {};

TEST_F(PieceSounds, LiftingParkingAndTurningAPieceEachSound) {
    Start(Record({}, {"Shape7.1", "Shape1", "Shape2.1"}));
    h.Audio().ClearRequests();
    const engine::Vec2 frame = h.CentreOf(h.Get("FrameStorageShape"));
    DropAtPoint(0, {frame.x, frame.y - content::kHeldPieceLift});
    h.StepSeconds(0.5);
    EXPECT_EQ(Played(h, "PickUp"), 1);
    EXPECT_EQ(Played(h, "Park"), 1);
    EXPECT_EQ(Played(h, "Turn"), 0);
    GameEvents::OnRotateShape(&Piece(1), Piece(1).CurrentShapeData);
    h.Step();
    EXPECT_EQ(Played(h, "Turn"), 1);
}

// A drag that finds the piece still popping in lifts nothing and so sounds nothing; once the
// piece rests, a drag lifts it with the sound.
TEST_F(PieceSounds, OnlyALiftSoundsThePickUp) {
    for (const bool rotateMode : {false, true}) {
        SCOPED_TRACE(rotateMode);
        GameData record = Record({}, {"Shape7.1", "Shape1", "Shape2.1"});
        record.numberOfRotation = 2;
        Start(record);
        if (rotateMode) {
            h.Tap({content::kRotateButtonX, content::kRotateButtonY});
            h.StepSeconds(0.3);
        }
        GameEvents::RequestNewShapes();
        h.Step();
        h.Audio().ClearRequests();
        const engine::Vec2 rest = RestPoint(0);
        h.Press(rest);
        h.Move({rest.x, rest.y + 100});
        EXPECT_TRUE(Piece(0).IsOnStartPosition()) << "still popping in: not lifted";
        h.Release({rest.x, rest.y + 100});
        EXPECT_EQ(Played(h, "PickUp"), 0);
        h.StepSeconds(1);
        DropAt(0, 0);
        EXPECT_EQ(Played(h, "PickUp"), 1);
    }
}

class CheckinSounds : public CheckinScenario {};

TEST_F(CheckinSounds, AClaimSoundsAndATileThatPaysNothingAnswersToo) {
    SetNow(At(10, 18));
    Enter();
    OpenPopup();
    h.Audio().ClearRequests();
    TapTile(3);  // not today's
    EXPECT_EQ(Played(h, "Locked"), 1);
    EXPECT_EQ(Played(h, "Claim"), 0);
    TapTile(1);
    EXPECT_EQ(Played(h, "Claim"), 1);
    TapTile(1);  // already taken
    EXPECT_EQ(Played(h, "Claim"), 1);
    EXPECT_EQ(Played(h, "Locked"), 2);
}

// A locked case and the rotate button without rotations answer a tap with the knock and a
// shake that ends where it began.
TEST_F(PieceSounds, TapsOnLockedThingsKnockAndShake) {
    GameData record = Record({}, {"Shape7.1", "Shape1", "Shape2.1"});
    record.keys = 0;
    record.numberOfRotation = 0;
    Start(record);
    for (const char* name : {"CaseButton", "RotateButton"}) {
        SCOPED_TRACE(name);
        engine::Node& button = h.Get(name);
        const float x = button.transform.localPosition.x;
        h.Audio().ClearRequests();
        h.Tap(h.CentreOf(button));
        h.StepSeconds(0.1);
        EXPECT_EQ(Played(h, "Locked"), 1);
        EXPECT_NE(button.transform.localPosition.x, x);  // shaking
        h.StepSeconds(0.5);
        EXPECT_FLOAT_EQ(button.transform.localPosition.x, x);
    }
}

}  // namespace
}  // namespace tenfold::testing
