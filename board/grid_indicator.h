#pragma once
// Index tables of the 10 x 10 board: cell index = row * 10 + column, row 0 at the top.

#include <array>
#include <utility>

#include "engine/component.h"

namespace tenfold {

class GridIndicator final : public engine::Component {
public:
    static constexpr int ROW = 10;
    static constexpr int COLUMN = 10;
    using Line = std::array<int, 10>;

    /// lineData[r][c] = r * 10 + c.
    std::array<std::array<int, COLUMN>, ROW> lineData = MakeLineData();
    /// The top-row cell of each column.
    Line columnIndexes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    /// (row, column) of a cell index, (-1, -1) when none matches.
    std::pair<int, int> GetSquarePosition(int square_index) const;
    /// The column holding the cell, top to bottom.
    Line GetVerticalLine(int square_index) const;
    /// The cells of a row, left to right.
    Line GetHorizontalLine(int row) const;
    /// The 20 lines: columns 0 to 9, then rows 0 to 9.
    std::array<Line, 20> AllLines() const;

private:
    static std::array<std::array<int, COLUMN>, ROW> MakeLineData();
};

}  // namespace tenfold
