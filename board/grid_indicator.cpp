/*
 * Fills a table that turns a row and column into a cell index, then searches it the other way
 * round to build the board's lines.
 */
#include "board/grid_indicator.h"

namespace tenfold {

std::array<std::array<int, GridIndicator::COLUMN>, GridIndicator::ROW>
GridIndicator::MakeLineData() {
    std::array<std::array<int, COLUMN>, ROW> data{};
    for (int r = 0; r < ROW; ++r)
        for (int c = 0; c < COLUMN; ++c) data[r][c] = r * COLUMN + c;
    return data;
}

std::pair<int, int> GridIndicator::GetSquarePosition(int square_index) const {
    for (int r = 0; r < ROW; ++r)
        for (int c = 0; c < COLUMN; ++c)
            if (lineData[r][c] == square_index) return {r, c};
    return {-1, -1};
}

GridIndicator::Line GridIndicator::GetVerticalLine(int square_index) const {
    Line line{};
    const int column = GetSquarePosition(square_index).second;
    // An index that is not in the table yields column -1, and the line comes back as ten zeros,
    // the same value as cell 0.
    if (column < 0) return line;
    for (int i = 0; i < ROW; ++i) line[i] = lineData[i][column];
    return line;
}

GridIndicator::Line GridIndicator::GetHorizontalLine(int row) const {
    Line line{};
    if (row < 0 || row >= ROW) return line;
    for (int c = 0; c < COLUMN; ++c) line[c] = lineData[row][c];
    return line;
}

std::array<GridIndicator::Line, 20> GridIndicator::AllLines() const {
    std::array<Line, 20> lines{};
    for (int c = 0; c < COLUMN; ++c) lines[c] = GetVerticalLine(columnIndexes[c]);
    // Rows follow the columns, so row 3 sits in slot 13 and holds 30 to 39.
    for (int r = 0; r < ROW; ++r) lines[COLUMN + r] = GetHorizontalLine(r);
    return lines;
}

}  // namespace tenfold
