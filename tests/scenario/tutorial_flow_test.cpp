// The tutorial on the real "Game" scene: the hand and the closing banner, and all five steps
// played through pointer gestures.

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/views/rotation_view.h"
#include "engine/ease.h"
#include "engine/text.h"
#include "session/tutorial_controller.h"
#include "session/tutorial_utils.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

class TutorialScenario : public BoardScenario {
protected:
    void SetUp() override {
        BoardScenario::SetUp();
        listen.Add(GameEvents::OnShowCompleteLineScore,
                   [this](Position, int bonus) { lineBonuses.push_back(bonus); });
        listen.Add(GameEvents::OnShowHand, [this](Position from, Position to) {
            handFrom = from;
            handTo = to;
        });
        listen.Add(GameEvents::OnPunchHand, [this](Position at) { punchAt = at; });
    }
    /// A first run: no record, so the tutorial starts at step 1.
    void StartFirstRun() {
        ASSERT_TRUE(h.Boot("Game"));
        h.StepSeconds(0.8);
    }
    engine::Node& Hand() { return h.Get("Tutorial/Hand"); }
    engine::Node& Banner() { return h.Get("Tutorial/LetsStart"); }
    engine::Vec2 HandAt() {
        const engine::Vec3 p = Hand().WorldPosition();
        return {p.x, p.y};
    }
    FrameStorageShape& Frame() {
        return *h.Get("FrameStorageShape").GetComponent<FrameStorageShape>();
    }
    static int Step() { return GameManager::CurrentGameData().currentTutorialStep; }
    /// The step's board, as the occupied look must show it.
    static std::vector<int> Filled(const std::vector<bool>& grid) {
        std::vector<int> cells;
        for (int i = 0; i < 100; ++i)
            if (grid[static_cast<std::size_t>(i)]) cells.push_back(i);
        return cells;
    }
    /// Plays the step's piece onto its 2 x 2 target and waits for the next step.
    void PlayTwoByTwoStep() {
        DropAt(1, 44);
        h.StepSeconds(1.6);
    }
    /// Plays steps 1-3 and waits until step 4's piece has popped in.
    void PlayToStepFour() {
        PlayTwoByTwoStep();
        h.StepSeconds(0.5);
        PlayTwoByTwoStep();
        h.StepSeconds(0.5);
        PlayTwoByTwoStep();
        h.StepSeconds(0.5);
    }
    engine::Vec2 RotateButtonAt() { return {content::kRotateButtonX, content::kRotateButtonY}; }
    /// A tap on the step's piece, then past its turn and the touch guard.
    void TapPiece() {
        h.Tap(RestPoint(1));
        h.StepSeconds(0.25);
    }
    std::string Button(std::string_view label) {
        return h.Get(label).GetComponent<engine::Text>()->text;
    }
    std::vector<int> lineBonuses;
    Position handFrom{}, handTo{}, punchAt{};
};

TEST_F(TutorialScenario, StepOneShowsItsBoardPieceAndHandAndRefusesOtherDrops) {
    StartFirstRun();
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(OccupiedLook(), Filled(TutorialUtils::Step1Grid()));
    EXPECT_FALSE(Piece(0).GetNode().ActiveSelf());
    ASSERT_TRUE(Piece(1).CurrentShapeData);
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape4");
    // The hand travels from the piece to the centre of the 2 x 2 gap.
    EXPECT_TRUE(Hand().ActiveSelf());
    EXPECT_NEAR(handFrom.x, RestPoint(1).x, 1e-3f);
    EXPECT_NEAR(handFrom.y, RestPoint(1).y, 1e-3f);
    const engine::Vec2 gap = content::BoardCellCentre(44);
    EXPECT_NEAR(handTo.x, gap.x + content::kBoardPitch / 2, 1e-3f);
    EXPECT_NEAR(handTo.y, gap.y - content::kBoardPitch / 2, 1e-3f);

    DropAt(1, 0);  // free but not a target
    h.StepSeconds(0.3);
    const engine::Vec2 frame = h.CentreOf(Frame().GetNode());
    DropAtPoint(1, {frame.x, frame.y - content::kHeldPieceLift});  // the frame: not before step 5
    h.StepSeconds(0.3);
    EXPECT_EQ(Count("MoveBack"), 2);
    EXPECT_TRUE(Piece(1).IsOnStartPosition());
    EXPECT_FALSE(Frame().FrameOccupied);
    EXPECT_EQ(Step(), 1);
}

TEST_F(TutorialScenario, StepsOneToThreeCompleteTwoTwoAndFourLines) {
    StartFirstRun();
    DropAt(1, 44);
    EXPECT_EQ(lineBonuses, (std::vector<int>{50}));
    EXPECT_FALSE(Hand().ActiveSelf());  // hidden while the step changes
    h.StepSeconds(1.0);
    EXPECT_EQ(Step(), 1);
    h.StepSeconds(0.6);
    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(OccupiedLook(), Filled(TutorialUtils::Step2Grid()));
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape4");
    EXPECT_TRUE(Hand().ActiveSelf());

    h.StepSeconds(0.5);  // the new piece pops in
    PlayTwoByTwoStep();
    ASSERT_EQ(Step(), 3);
    EXPECT_EQ(OccupiedLook(), Filled(TutorialUtils::Step3Grid()));
    h.StepSeconds(0.5);
    DropAt(1, 44);
    EXPECT_EQ(lineBonuses, (std::vector<int>{50, 50, 250}));
    h.StepSeconds(1.6);

    // Step 4 needs a turn first: the upright piece fits none of the target row.
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape8.1");
    EXPECT_EQ(OccupiedLook(), Filled(TutorialUtils::Step4Grid()));
    h.StepSeconds(0.5);  // the tray check after the deal
    EXPECT_TRUE(Piece(1).IsShapeInValid());
    DropAt(1, 13);
    EXPECT_EQ(Count("MoveBack"), 1);
    EXPECT_EQ(GameManager::CurrentGameData().isTutorialDone, false);
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(TutorialScenario, StepFourIsPlayedWithTheRotateButtonAndOneTurn) {
    StartFirstRun();
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 1);
    PlayToStepFour();
    ASSERT_EQ(Step(), 4);
    // The hand first punches on the rotate button.
    EXPECT_NEAR(punchAt.x, RotateButtonAt().x, 1e-3f);
    EXPECT_NEAR(punchAt.y, RotateButtonAt().y, 1e-3f);
    h.Tap(RotateButtonAt());
    h.StepSeconds(0.3);
    EXPECT_NEAR(punchAt.x, RestPoint(1).x, 1e-3f);  // then on the piece
    EXPECT_NEAR(punchAt.y, RestPoint(1).y, 1e-3f);
    // The hand says "tap the piece": the first tap turns it.
    TapPiece();
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape8.2");
    EXPECT_FALSE(Piece(1).IsShapeInValid());  // fits the target row now
    // After the turn the hand moves from the piece to the centre of cells 43-46.
    EXPECT_NEAR(handFrom.x, RestPoint(1).x, 1e-3f);
    const engine::Vec2 a = content::BoardCellCentre(44), b = content::BoardCellCentre(45);
    EXPECT_NEAR(handTo.x, (a.x + b.x) / 2, 1e-3f);
    EXPECT_NEAR(handTo.y, a.y, 1e-3f);

    DropAt(1, 43);
    EXPECT_EQ(Count("MoveBack"), 0);
    EXPECT_EQ(lineBonuses.size(), 4u);  // row 4 completes
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 0);
    h.StepSeconds(1.6);
    EXPECT_EQ(Step(), 5);
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape5");
}

TEST_F(TutorialScenario, StepFiveParksThePieceShowsTheBannerAndStartsANormalGame) {
    StartFirstRun();
    PlayToStepFour();
    h.Tap(RotateButtonAt());
    h.StepSeconds(0.3);
    TapPiece();
    DropAt(1, 43);
    h.StepSeconds(1.6);
    ASSERT_EQ(Step(), 5);
    EXPECT_EQ(OccupiedLook(), Filled(TutorialUtils::Step5Grid()));
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape5");
    const engine::Vec2 frame = h.CentreOf(Frame().GetNode());
    EXPECT_NEAR(handTo.x, frame.x, 1e-3f);
    EXPECT_NEAR(handTo.y, frame.y, 1e-3f);
    EXPECT_TRUE(Hand().ActiveSelf());
    EXPECT_FALSE(Banner().ActiveSelf());

    GameManager::OnAddKey(4);  // keys earned during the tutorial are kept when it ends
    h.StepSeconds(0.6);        // the step's piece pops in first
    DropAtPoint(1, {frame.x, frame.y - content::kHeldPieceLift});
    EXPECT_EQ(Count("MoveBack"), 0);
    EXPECT_TRUE(Banner().ActiveSelf());
    EXPECT_FALSE(Hand().ActiveSelf());
    h.StepSeconds(0.35);
    EXPECT_TRUE(Frame().FrameOccupied);
    EXPECT_EQ(Piece(3).CurrentShapeData->name, "Shape5");
    h.StepSeconds(1.5);
    EXPECT_NEAR(Banner().transform.localScale.x, 1, 1e-3f);
    EXPECT_FALSE(GameManager::CurrentGameData().isTutorialDone);
    const std::int64_t keysEarned = GameManager::CurrentGameData().keys;
    EXPECT_GE(keysEarned, 4);

    h.StepSeconds(1.2);  // 2.5 s after the park: the tutorial is done and the scene reloads
    EXPECT_TRUE(GameManager::CurrentGameData().isTutorialDone);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 0);
    EXPECT_EQ(GameManager::CurrentGameData().keys, keysEarned);
    h.StepSeconds(0.8);
    EXPECT_TRUE(OccupiedLook().empty());
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Piece(slot).GetNode().ActiveSelf()) << slot;
    EXPECT_FALSE(Piece(3).GetNode().ActiveSelf());
    EXPECT_FALSE(Frame().FrameOccupied);
    EXPECT_FALSE(Banner().ActiveSelf());
    EXPECT_FALSE(Hand().ActiveSelf());
}

// "Drag the piece onto the glowing cells": the step's target cells glow, pulsing, and only
// they; the glow goes with the piece that lands there and moves with the steps. The last step
// teaches the hold frame: no cell glows.
TEST_F(TutorialScenario, TheTargetCellsGlowAndPulseStepByStep) {
    const auto glowing = [this] {
        std::vector<int> cells;
        for (int i = 0; i < 100; ++i)
            if (Cell(i).IsGlowing()) cells.push_back(i);
        return cells;
    };
    StartFirstRun();
    const std::vector<int> square{44, 45, 54, 55};
    EXPECT_EQ(glowing(), square);
    float faintest = 1, brightest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        h.Step();
        const float a = Cell(44).tutorialGlow->color.a;
        faintest = std::min(faintest, a);
        brightest = std::max(brightest, a);
    }
    EXPECT_LT(faintest, 0.5f) << "it pulses";
    EXPECT_GT(brightest, 0.95f);

    DropAt(1, 44);
    EXPECT_TRUE(glowing().empty()) << "the piece covers them";
    h.StepSeconds(1.6);
    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(glowing(), square);
    h.StepSeconds(0.5);  // the step's piece pops in
    PlayTwoByTwoStep();
    h.StepSeconds(0.5);
    PlayTwoByTwoStep();
    h.StepSeconds(0.5);
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(glowing(), (std::vector<int>{43, 44, 45, 46}));
    h.Tap(RotateButtonAt());
    h.StepSeconds(0.3);
    TapPiece();
    DropAt(1, 43);
    h.StepSeconds(1.6);
    ASSERT_EQ(Step(), 5);
    EXPECT_TRUE(glowing().empty());
}

// The hand and banner tweens, driven through the bus.
TEST_F(TutorialScenario, TheHandMovesLinearlyAndRestartsFromItsStart) {
    StartFirstRun();
    GameEvents::OnHideHand();
    const Position from{-300, -600, 0}, to{300, 0, 0};
    GameEvents::OnShowHand(from, to);
    EXPECT_NEAR(HandAt().x, -300, 1e-3f);
    h.Step(45);  // 0.75 s: halfway on a linear path
    EXPECT_NEAR(HandAt().x, 0, 2);
    EXPECT_NEAR(HandAt().y, -300, 2);
    h.Step(54);  // 1.65 s: a tenth into the second run from the start
    EXPECT_NEAR(HandAt().x, -240, 2);
    EXPECT_NEAR(HandAt().y, -540, 2);
    GameEvents::OnHideHand();
    EXPECT_FALSE(Hand().ActiveSelf());
}

TEST_F(TutorialScenario, ThePunchShrinksWithOutBackOverAndOverAndHidingResetsTheScale) {
    StartFirstRun();
    GameEvents::OnPunchHand({100, 200, 0});
    EXPECT_NEAR(HandAt().x, 100, 1e-3f);
    EXPECT_NEAR(HandAt().y, 200, 1e-3f);
    h.Step(30);
    const float expected = 1 - 0.2f * engine::Evaluate(engine::Ease::OutBack, 0.5f);
    EXPECT_NEAR(Hand().transform.localScale.x, expected, 1e-2f);
    h.Step(60);  // the same point of the next cycle (a restart, not a yoyo)
    EXPECT_NEAR(Hand().transform.localScale.x, expected, 1e-2f);
    GameEvents::OnHideHand();
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_EQ(Hand().transform.localScale.x, 1);
    h.Step(10);
    EXPECT_EQ(Hand().transform.localScale.x, 1);  // the tween is gone
}

TEST_F(TutorialScenario, TheBannerPopsInWhileItsTextFadesIn) {
    StartFirstRun();
    auto* text = Banner().GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    GameEvents::OnShowLetsStart();
    EXPECT_TRUE(Banner().ActiveSelf());
    EXPECT_NEAR(Banner().transform.localScale.x, 0.01f, 1e-4f);
    h.Step(45);
    EXPECT_GT(text->color.a, 0.3f);
    EXPECT_LT(text->color.a, 0.9f);
    h.Step(50);
    EXPECT_NEAR(text->color.a, 1, 1e-3f);
    EXPECT_NEAR(Banner().transform.localScale.x, 1, 1e-3f);
    GameEvents::OnHideLetsStart();
    EXPECT_FALSE(Banner().ActiveSelf());
}

// Each step says in one short line what to do; the hand steps aside while the piece is dragged
// and comes back when a refused drop sends the piece home.
TEST_F(TutorialScenario, EachStepSaysWhatToDoAndTheHandStepsAsideDuringADrag) {
    StartFirstRun();
    engine::Node& line = h.Get("Tutorial/Instruction");
    auto words = [&] { return line.GetComponent<engine::Text>()->text; };
    ASSERT_TRUE(line.ActiveSelf());
    EXPECT_EQ(words(), "Drag the piece onto the glowing cells");
    ASSERT_TRUE(Hand().ActiveSelf());

    h.Press(RestPoint(1));
    for (int i = 1; i <= 6; ++i) h.Move({RestPoint(1).x, RestPoint(1).y + 60.0f * i});
    h.Step(2);
    EXPECT_FALSE(Hand().ActiveSelf());  // out of the way of the piece
    EXPECT_TRUE(line.ActiveSelf());
    h.Release({RestPoint(1).x, RestPoint(1).y + 360});  // over no target: refused
    h.StepSeconds(0.8);
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(Hand().ActiveSelf());  // back to show the way again
    EXPECT_EQ(words(), "Drag the piece onto the glowing cells");

    PlayToStepFour();
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(words(), "Tap rotate, then the piece");
    h.Tap(RotateButtonAt());
    h.StepSeconds(0.3);
    TapPiece();
    EXPECT_EQ(words(), "Now drag it onto the glowing cells");
    DropAt(1, 43);
    h.StepSeconds(1.6);
    ASSERT_EQ(Step(), 5);
    EXPECT_EQ(words(), "Drop the piece in the hold frame");
    const engine::Vec2 frame = h.CentreOf(Frame().GetNode());
    h.StepSeconds(0.6);  // the step's piece pops in first
    DropAtPoint(1, {frame.x, frame.y - content::kHeldPieceLift});
    h.StepSeconds(2);
    EXPECT_FALSE(line.ActiveSelf());  // the tutorial is over
}

// In step 4 a player who first drags the upright piece (refused: it fits no target) is not
// stuck for a tap: the next tap turns the piece.
TEST_F(TutorialScenario, ATapAfterARefusedDragInStepFourTurnsThePiece) {
    StartFirstRun();
    PlayToStepFour();
    ASSERT_EQ(Step(), 4);
    h.Tap(RotateButtonAt());
    h.StepSeconds(0.3);
    DropAt(1, 43);  // still upright
    h.StepSeconds(0.4);
    EXPECT_EQ(Count("MoveBack"), 1);
    ASSERT_TRUE(Piece(1).IsOnStartPosition());
    TapPiece();
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape8.2");
    DropAt(1, 43);
    h.StepSeconds(1.6);
    EXPECT_EQ(Step(), 5);
}

// A player who has not finished the tutorial may open a case at home with check-in keys: the
// rotations it gives outlast the tutorial's restart and its end; the tutorial lends its one
// rotation for step 4 on top.
TEST_F(TutorialScenario, ACaseBoughtBeforeTheTutorialEndsKeepsItsRotations) {
    GameData record;
    record.keys = 25;  // claimed at the check-in
    ASSERT_TRUE(StoreGame(record));
    ASSERT_TRUE(h.Boot("Home"));
    h.StepSeconds(0.5);
    h.Tap(h.CentreOf(h.Get("Canvas/HomeCase/HomeCaseButton")));
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 6);
    h.StepSeconds(4);  // the opening
    h.Tap(h.CentreOf(h.Get("Canvas/PlayButton")));
    h.StepSeconds(1.5);
    ASSERT_EQ(h.Engine().ActiveSceneName(), "Game");
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 6);
    EXPECT_EQ(Button("RotateButton/Badge/Count"), "6");

    PlayToStepFour();
    h.Tap(RotateButtonAt());
    h.StepSeconds(0.3);
    TapPiece();
    DropAt(1, 43);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 5);
    h.StepSeconds(1.6);
    ASSERT_EQ(Step(), 5);
    const engine::Vec2 frame = h.CentreOf(Frame().GetNode());
    h.StepSeconds(0.6);
    DropAtPoint(1, {frame.x, frame.y - content::kHeldPieceLift});
    h.StepSeconds(3.5);  // the banner, then a normal game
    ASSERT_TRUE(GameManager::CurrentGameData().isTutorialDone);
    EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, 5);
    EXPECT_EQ(Button("RotateButton/Badge/Count"), "5");
}

// What a restart of the tutorial keeps, by where the player left it: every rotation beyond the
// one it lends, which step 4 spends when its turned piece lands.
TEST_F(TutorialScenario, ARestartKeepsTheRotationsBeyondTheOneItLends) {
    const struct {
        const char* name;
        int step;
        bool pieceInTray;
        int rotations;
        int afterRestart;
    } cases[] = {
        {"a fresh start", 1, true, 1, 1},
        {"five bought in step 2", 2, true, 6, 6},
        {"five bought, step 4 not played", 4, true, 6, 6},
        {"step 4's piece just landed", 4, false, 5, 6},
        {"five bought after step 4", 5, true, 5, 6},
        {"none bought after step 4", 5, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameData record;
        record.currentTutorialStep = c.step;
        record.numberOfRotation = c.rotations;
        if (c.pieceInTray) record.shapeData[1] = "Shape4";
        ASSERT_TRUE(StoreGame(record));
        ASSERT_TRUE(h.Boot("Game"));
        h.StepSeconds(0.8);
        EXPECT_EQ(Step(), 1);
        EXPECT_EQ(GameManager::CurrentGameData().numberOfRotation, c.afterRestart);
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->numberOfRotation, c.afterRestart);
    }
}

}  // namespace
}  // namespace tenfold::testing
