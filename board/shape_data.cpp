/*
 * Fills, reads and turns the boolean box of a piece. The sizes and the board are separate public
 * fields, so CreateNewBoard must run after the sizes are set, and reads through At check the
 * board's real extent.
 */
#include "board/shape_data.h"

#include <cstddef>

namespace tenfold {

// A negative size counts as 0 and gives an empty row.
void ShapeData::Row::CreateRow(int size) {
    _size = size < 0 ? 0 : size;
    columns.assign(static_cast<std::size_t>(_size), false);
    ClearRow();
}

void ShapeData::Row::ClearRow() {
    // Bounded by both sizes because the public vector may have been resized since CreateRow.
    for (int i = 0; i < _size && i < static_cast<int>(columns.size()); ++i) columns[i] = false;
}

void ShapeData::CreateNewBoard() {
    board.clear();
    for (int r = 0; r < rows; ++r) board.emplace_back(columns);
}

void ShapeData::Clear() {
    for (int r = 0; r < rows && r < static_cast<int>(board.size()); ++r) board[r].ClearRow();
}

int ShapeData::CellCount() const {
    int count = 0;
    for (const Row& row : board)
        for (bool cell : row.columns) count += cell ? 1 : 0;
    return count;
}

bool ShapeData::At(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(board.size())) return false;
    const auto& cells = board[row].columns;
    return column < static_cast<int>(cells.size()) && cells[column];
}

// Width and height swap, and cell (r, c) moves to (c, rows - 1 - r). With 2 rows and 3 columns,
// (0, 0) goes to (0, 1) and (1, 2) goes to (2, 0).
ShapeData ShapeData::TurnedClockwise() const {
    ShapeData turned;
    turned.rows = columns;
    turned.columns = rows;
    turned.CreateNewBoard();
    // The top row becomes the right column.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (At(r, c)) turned.board[c].columns[rows - 1 - r] = true;
    return turned;
}

bool ShapeData::SameLayout(const ShapeData& other) const {
    if (rows != other.rows || columns != other.columns) return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (At(r, c) != other.At(r, c)) return false;
    return true;
}

}  // namespace tenfold
