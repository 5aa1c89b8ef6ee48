// Drops through pointer gestures on the real "Game" scene: what lands, what scores, what
// goes back.

#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

// Both ends are included, so Range(10, 90, 10) gives the nine cells 10, 20 and so on up to 90.
// step must be above 0, or the loop would not reach its end.
std::vector<int> Range(int from, int to, int step = 1) {
    std::vector<int> cells;
    for (int i = from; i <= to; i += step) cells.push_back(i);
    return cells;
}

TEST_F(BoardScenario, ALandedPieceFillsItsCellsScoresAndHides) {
    Start(Record({}, {"Shape7.1", "Shape1", "Shape2.1"}));
    DropAt(0, 23);  // "X..", "X..", "XXX" with its box's corner on row 2, column 3
    // A cell's number is its row times 10 plus its column. The corner on 23 gives 23 and 33 for
    // the two upper rows and 43, 44 and 45 for the lowest one. Each filled cell scores one point,
    // hence the 5 below.
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{23, 33, 43, 44, 45}));
    EXPECT_FALSE(Piece(0).GetNode().ActiveSelf());
    EXPECT_EQ(scores, (std::vector<int>{5}));
    EXPECT_EQ(Count("Move"), 1);
    // The test asks for no save, so what it reads here was stored by the drop itself. The used
    // slot is empty in it, and the next slot keeps its piece.
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->gridStatus[45]);
    EXPECT_FALSE(stored->shapeData[0].has_value());
    EXPECT_EQ(stored->shapeData[1], "Shape1");
}

struct RefusedDrop {
    const char* name;
    std::vector<int> occupied;
    engine::Vec2 shift;  // from the pointer that puts the box's corner on cell 0
    int corner;
};

class RefusedDrops : public BoardScenario, public ::testing::WithParamInterface<RefusedDrop> {};

TEST_P(RefusedDrops, EveryPieceGoesBackAndNothingScores) {
    const RefusedDrop& c = GetParam();
    Start(Record(c.occupied, {"Shape4", "Shape1", "Shape1"}));
    // The pointer is first aimed so that the box's corner lies on the given cell, and the shift
    // then moves it from there.
    const engine::Vec2 to = PointerFor(0, c.corner);
    DropAtPoint(0, {to.x + c.shift.x, to.y + c.shift.y});
    EXPECT_EQ(Count("MoveBack"), 1);
    EXPECT_EQ(Count("Move"), 0);
    EXPECT_TRUE(scores.empty());
    // The piece travels back over a short time, so its place is checked only after 0.3 seconds.
    h.StepSeconds(0.3);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    EXPECT_TRUE(Piece(0).GetNode().ActiveSelf());
    // The board has to look just as it did before the drop, with no cell filled by the part of the
    // piece that did fit.
    EXPECT_EQ(OccupiedLook(), c.occupied);
}

// Corner 9 is the last column of the top row, and corner 90 the first cell of the bottom row. A
// negative y shift moves the pointer down, past the lower edge.
INSTANTIATE_TEST_SUITE_P(Board, RefusedDrops,
                         ::testing::Values(RefusedDrop{"over an occupied cell", {11}, {0, 0}, 0},
                                           RefusedDrop{"half off the right edge", {}, {0, 0}, 9},
                                           RefusedDrop{"half off the bottom", {}, {0, -50}, 90},
                                           RefusedDrop{"below the board", {}, {0, -400}, 90}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "below the board" becomes "below_the_board". isalnum is
                             // undefined for negative values, hence the cast to unsigned char.
                             for (char& ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(BoardScenario, ADropOntoCellsStillClearingIsRefused) {
    // Row 0 is full but for cell 0, so a single square dropped there completes it.
    std::vector<int> row0 = Range(1, 9);
    Start(Record(row0, {"Shape1", "Shape1", "Shape1"}));
    DropAt(0, 0);  // completes row 0
    ASSERT_EQ(scores, (std::vector<int>{1, 30}));
    // The bonus is scored at once, but the cells stay marked while their clearing plays, and a
    // marked cell takes no piece.
    EXPECT_TRUE(Cell(5).IsDeactivating);
    DropAt(1, 5);  // within the 0.66 s of the clearing
    EXPECT_EQ(Count("MoveBack"), 1);
    h.StepSeconds(0.8);
    EXPECT_FALSE(Cell(5).IsDeactivating);
    // The refused piece is back in its slot, and by now 0.8 seconds have passed, so the same drop
    // lands. Cell 5 is then the only one filled, since the rest of the row is gone.
    DropAt(1, 5);
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{5}));
}

TEST_F(BoardScenario, ARowAndAColumnAtOnceScoreFiftyAndClearTheCrossingOnce) {
    // Cells 1 to 9 and 10 to 90 are filled and cell 0 is left open, where the full row and the
    // full column cross. One square there completes both.
    std::vector<int> cells = Range(1, 9);
    for (int i : Range(10, 90, 10)) cells.push_back(i);
    Start(Record(cells, {"Shape1", "Shape1", "Shape1"}));
    DropAt(0, 0);
    // Two lines from one drop score 50 together, and not 30 for each.
    EXPECT_EQ(scores, (std::vector<int>{1, 50}));
    h.StepSeconds(0.8);
    EXPECT_TRUE(OccupiedLook().empty());
    // The clearing has to reach the look of the board, the stored status and each cell's own flag,
    // so all three are checked.
    const auto& status = GameManager::CurrentGameData().gridStatus;
    EXPECT_EQ(std::count(status.begin(), status.end(), true), 0);
    for (int i : cells) EXPECT_FALSE(Cell(i).SquareOccupied) << i;
}

struct LineCase {
    int rows;     // rows 0 .. rows-1 are full but for column 0
    bool column;  // column 0 is full below row 4 too
    int bonus;
};

class LineBonuses : public BoardScenario, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineBonuses, OneDropCompletingNLinesScoresTheTableBonus) {
    const LineCase& c = GetParam();
    // Each row r gets the cells r * 10 + 1 to r * 10 + 9, for example 21 to 29 for row 2. The
    // dropped column of five then completes as many rows as were prepared.
    std::vector<int> cells;
    for (int r = 0; r < c.rows; ++r)
        for (int i : Range(r * 10 + 1, r * 10 + 9)) cells.push_back(i);
    if (c.column)
        for (int i : Range(50, 90, 10)) cells.push_back(i);
    Start(Record(cells, {"Shape9.2", "Shape1", "Shape1"}));
    DropAt(0, 0);  // a column of five cells at column 0, rows 0 to 4
    // The 5 is for the cells of the piece, and the bonus for the lines follows as one separate
    // score.
    EXPECT_EQ(scores, (std::vector<int>{5, c.bonus}));
}

// The last row completes five rows and column 0, six lines in all, and still scores 500: the bonus
// does not grow beyond five lines.
INSTANTIATE_TEST_SUITE_P(Board, LineBonuses,
                         ::testing::Values(LineCase{1, false, 30}, LineCase{2, false, 50},
                                           LineCase{3, false, 100}, LineCase{4, false, 250},
                                           LineCase{5, false, 500}, LineCase{5, true, 500}),
                         [](const auto& info) {
                             return std::to_string(info.param.rows) + "Rows" +
                                    (info.param.column ? "AndAColumn" : "");
                         });

TEST_F(BoardScenario, TheLastTrayPieceDealsBeforeTheLineCheck) {
    std::vector<std::string> order;
    // Both listeners write to the same list, which shows the order of deal and score across two
    // different events.
    listen.Add(GameEvents::RequestNewShapes, [&] { order.push_back("deal"); });
    listen.Add(GameEvents::GetScore, [&](int points) { order.push_back(std::to_string(points)); });
    // With the other slots empty, this one drop uses up the tray and sets off the deal.
    Start(Record(Range(1, 9), {"Shape1", std::nullopt, std::nullopt}));
    DropAt(0, 0);
    // The piece's own point comes first, then the deal for the empty tray, and the line bonus
    // last.
    EXPECT_EQ(order, (std::vector<std::string>{"1", "deal", "30"}));
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(Piece(slot).IsAnyOfShapeSquareActive()) << slot;
        EXPECT_TRUE(Piece(slot).IsOnStartPosition()) << slot;
    }
    // The deal fills slots 0 to 2 and leaves slot 3, the frame, hidden.
    EXPECT_FALSE(Piece(3).GetNode().ActiveSelf());
}

// Every free cell is isolated: single cells fit, nothing larger does, and no drop completes a
// line.
std::vector<int> Checkerboard() {
    // A cell is filled when its row and column add up to an even number: 0 is filled, 1 is free,
    // 10 is free and 11 is filled. Each row and column keeps five free cells, so one single square
    // can't complete a line.
    std::vector<int> cells;
    for (int i = 0; i < 100; ++i)
        if ((i / 10 + i % 10) % 2 == 0) cells.push_back(i);
    return cells;
}

// The fourth tray entry is the piece held in the frame, and gameOvers is how often the event
// should be raised.
struct GameOverCase {
    const char* name;
    std::vector<std::optional<std::string>> tray;
    int gameOvers;
};

class GameOverRules : public BoardScenario, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverRules, AfterADropTheTestCountsStuckPiecesAndTheFrame) {
    const GameOverCase& c = GetParam();
    Start(Record(Checkerboard(), c.tray));
    // Cell 1 is free on the checkerboard, so the single square lands. At least one more piece
    // stays in the tray, so no deal replaces the pieces under test.
    DropAt(0, 1);
    ASSERT_EQ(Count("Move"), 1);
    h.StepSeconds(1);
    EXPECT_EQ(gameOvers, c.gameOvers);
    // The game-over board is grey; otherwise the blocks keep their colour.
    const engine::Color block = Cell(0).activeImage->color;
    // Both arguments are truth values: the red part has to be below 0.75 exactly when a game over
    // is expected.
    EXPECT_EQ(block.r<0.75f, c.gameOvers> 0) << block.r;
}

// One stuck tray piece with a free frame does not end the game, while two do. With the frame
// taken, one stuck tray piece is enough if the framed piece is stuck too, but not if the framed
// piece still fits.
INSTANTIATE_TEST_SUITE_P(
    Board, GameOverRules,
    ::testing::Values(
        GameOverCase{"OneStuckFreeFrame", {"Shape1", "Shape5", std::nullopt, std::nullopt}, 0},
        GameOverCase{"TwoStuck", {"Shape1", "Shape5", "Shape4", std::nullopt}, 1},
        GameOverCase{
            "OneStuckAndAStuckFramePiece", {"Shape1", "Shape5", std::nullopt, "Shape4"}, 1},
        GameOverCase{"FramePieceFits", {"Shape1", "Shape5", std::nullopt, "Shape1"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardScenario, StuckPiecesLookDisabledAndFittingOnesNormal) {
    Start(Record(Checkerboard(), {"Shape1", "Shape5", "Shape2.1"}));
    // Only the single square fits between the filled cells; the two larger pieces do not.
    const bool expectDisabled[] = {false, true, true};
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Piece(slot).IsShapeInValid(), expectDisabled[slot]) << slot;
        for (const ShapeSquare* cell : Piece(slot).Cells()) {
            // Cells that the piece's shape does not use are inactive, and their images say nothing
            // about its look.
            if (!cell->GetNode().ActiveSelf()) continue;
            EXPECT_EQ(cell->disableImage->ActiveSelf(), expectDisabled[slot]) << slot;
            EXPECT_EQ(cell->normalImage->ActiveSelf(), !expectDisabled[slot]) << slot;
        }
    }
    EXPECT_EQ(gameOvers, 0);  // a restore checks the looks but runs no game-over test
}

}  // namespace
}  // namespace tenfold::testing
