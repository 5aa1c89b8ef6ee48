// The board's tables and geometry, on the real board built by the game's content.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/grid.h"
#include "board/grid_indicator.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "session/tutorial_utils.h"

namespace tenfold {
namespace {

// A cell's index is row * 10 + column, and positions come back as row, then column. Cell 37 is
// thus in row 3 and column 7, and its vertical line runs from 7 to 97 in steps of 10. Index 100 is
// past the last cell and gives -1 for both.
TEST(GridIndicator, MapsCellsToRowsColumnsAndLines) {
    GridIndicator g;
    EXPECT_EQ(g.GetSquarePosition(0), std::make_pair(0, 0));
    EXPECT_EQ(g.GetSquarePosition(9), std::make_pair(0, 9));
    EXPECT_EQ(g.GetSquarePosition(90), std::make_pair(9, 0));
    EXPECT_EQ(g.GetSquarePosition(100), std::make_pair(-1, -1));
    EXPECT_EQ(g.GetVerticalLine(37), (GridIndicator::Line{7, 17, 27, 37, 47, 57, 67, 77, 87, 97}));
    EXPECT_EQ(g.GetHorizontalLine(3),
              (GridIndicator::Line{30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    const auto lines = g.AllLines();
    // The ten columns take places 0 to 9 and the rows follow, so row 2 is at 10 + 2.
    EXPECT_EQ(lines[2], g.GetVerticalLine(2));  // columns first
    EXPECT_EQ(lines[12], g.GetHorizontalLine(2));
}

// The start position is the centre of the top left cell, with y growing upwards. Ten cells at a
// pitch of 100 put it 4.5 pitches from the middle, at -450 and 450. Cells of 96 with a gap of 4
// have the same pitch and so the same start.
TEST(GridLayout, CentresTheBoardOnItsOrigin) {
    Grid grid;
    grid.gridSquareSize = {100, 100};
    grid.everySquareOffset = 0;
    grid.CalculateStartPosition();
    EXPECT_EQ(grid.startPosition, (engine::Vec2{-450, 450}));
    grid.gridSquareSize = {96, 96};
    grid.everySquareOffset = 4;
    grid.CalculateStartPosition();
    EXPECT_EQ(grid.startPosition, (engine::Vec2{-450, 450}));
}

// The arguments are columns, then rows. A box 2 wide and 3 high has 9 places across and 8 down,
// which makes 72. The last one starts at cell 78, in row 7 and column 8.
TEST(GridLayout, EnumeratesEveryPositionOfABox) {
    Grid grid;
    EXPECT_EQ(grid.GetAllSquaresCombination(1, 1).size(), 100u);
    const auto boxes = grid.GetAllSquaresCombination(2, 3);
    ASSERT_EQ(boxes.size(), 72u);
    EXPECT_EQ(boxes[0], (std::vector<int>{0, 1, 10, 11, 20, 21}));
    EXPECT_EQ(boxes[1], (std::vector<int>{1, 2, 11, 12, 21, 22}));
    EXPECT_EQ(boxes[9], (std::vector<int>{10, 11, 20, 21, 30, 31}));  // next row after column 8
    EXPECT_EQ(boxes.back(), (std::vector<int>{78, 79, 88, 89, 98, 99}));
}

// Builds a solid rectangle. The size is set before CreateNewBoard because the loop fills just the
// rows that the board then has.
ShapeData Box(int rows, int columns) {
    ShapeData s;
    s.rows = rows;
    s.columns = columns;
    s.CreateNewBoard();
    for (auto& row : s.board) row.columns.assign(static_cast<std::size_t>(columns), true);
    return s;
}

// With a cell of 96 and a gap of 4 the pitch is 100. Three rows lie at 100, 0 and -100, the first
// on top, while two rows or columns lie half a pitch either side of the origin.
TEST(ShapeLayout, CentresCellsOnThePieceOrigin) {
    Shape shape;
    shape.everySquareOffset = 4;
    const ShapeData column = Box(3, 1);
    EXPECT_EQ(shape.GetXPositionForShapeSquare(column, 0, 96), 0);
    EXPECT_EQ(shape.GetYPositionForShapeSquare(column, 0, 96), 100);
    EXPECT_EQ(shape.GetYPositionForShapeSquare(column, 1, 96), 0);
    EXPECT_EQ(shape.GetYPositionForShapeSquare(column, 2, 96), -100);
    const ShapeData square = Box(2, 2);
    EXPECT_EQ(shape.GetXPositionForShapeSquare(square, 0, 96), -50);
    EXPECT_EQ(shape.GetXPositionForShapeSquare(square, 1, 96), 50);
    EXPECT_EQ(shape.GetYPositionForShapeSquare(square, 0, 96), 50);
    EXPECT_EQ(Shape::GetNumberOfSquares(square), 4);
}

TEST(LineBonus, FollowsTheTableAndStopsAtFive) {
    // The index is the number of lines completed at once; from five on, the bonus stays at 500.
    const int expected[] = {0, 30, 50, 100, 250, 500, 500, 500};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(Grid::LineBonus(n), expected[n]) << n;
}

// The expected state of one tutorial board: its step counted from 1, its number of filled cells,
// and its target cells in ascending order.
struct TutorialStep {
    int step;
    int filled;
    std::vector<int> targets;
};

class TutorialBoards : public ::testing::TestWithParam<TutorialStep> {};

TEST_P(TutorialBoards, HaveTheirFilledCellsAndTargets) {
    const TutorialStep& c = GetParam();
    // The table holds the functions themselves, with step 1 at index 0, so c.step must be 1 to 5.
    std::vector<bool> (*const boards[])() = {TutorialUtils::Step1Grid, TutorialUtils::Step2Grid,
                                             TutorialUtils::Step3Grid, TutorialUtils::Step4Grid,
                                             TutorialUtils::Step5Grid};
    const auto board = boards[c.step - 1]();
    ASSERT_EQ(board.size(), 100u);
    EXPECT_EQ(std::count(board.begin(), board.end(), true), c.filled);
    std::vector<int> targets;
    // Filled cells are passed over first, so a target is a cell that is both free and allowed.
    // Walking upwards gives the ascending order the expected lists use.
    for (int i = 0; i < 100; ++i)
        if (!board[i] && TutorialUtils::PositionCanPlaceShapeInTutotial(c.step, i))
            targets.push_back(i);
    EXPECT_EQ(targets, c.targets);
    // Filling the targets completes every line the step's board started.
    std::vector<bool> after = board;
    for (int i : targets) after[i] = true;
    for (int i = 0; i < 100; ++i) {
        // In step 5 the 64 filled cells and 36 targets make up all 100, so every line would be
        // full and the check would prove nothing.
        if (!board[i] || c.step == 5) continue;
        bool row = true, column = true;
        for (int k = 0; k < 10; ++k) {
            // For cell 37 this walks 30 to 39, and the next line walks 7, 17 and on to 97. One
            // full line through the cell is enough.
            row = row && after[i / 10 * 10 + k];
            column = column && after[k * 10 + i % 10];
        }
        EXPECT_TRUE(row || column) << "cell " << i << " of step " << c.step << " stays";
    }
}

// Two rows and two columns cross in four cells, so this gives 20 + 20 - 4 = 36 cells, in ascending
// order.
std::vector<int> Step5Free() {
    std::vector<int> cells;
    for (int i = 0; i < 100; ++i)
        if (i / 10 == 4 || i / 10 == 5 || i % 10 == 4 || i % 10 == 5) cells.push_back(i);
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialBoards,
                         ::testing::Values(TutorialStep{1, 16, {44, 45, 54, 55}},
                                           TutorialStep{2, 16, {44, 45, 54, 55}},
                                           TutorialStep{3, 32, {44, 45, 54, 55}},
                                           TutorialStep{4, 36, {43, 44, 45, 46}},
                                           TutorialStep{5, 64, Step5Free()}),
                         [](const auto& info) { return "Step" + std::to_string(info.param.step); });

// The middle slot is index 1 of the four entries.
TEST(TutorialPieces, GoInTheMiddleSlot) {
    EXPECT_EQ(TutorialUtils::Step1ShapeData(),
              (std::vector<std::optional<std::string>>{std::nullopt, "Shape4", std::nullopt,
                                                       std::nullopt}));
    EXPECT_EQ(TutorialUtils::Step4ShapeData()[1], "Shape8.1");
    EXPECT_EQ(TutorialUtils::Step5ShapeData()[1], "Shape5");
    // Step 9 has no tutorial board here, and the placement check must not hold a piece back in it.
    EXPECT_TRUE(TutorialUtils::PositionCanPlaceShapeInTutotial(9, 3));
}

}  // namespace
}  // namespace tenfold
