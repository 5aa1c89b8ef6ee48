#pragma once
// One piece definition: a named, read-only box of rows x columns booleans whose true cells form
// the piece. Every orientation of a piece is a definition of its own.

#include <string>
#include <vector>

namespace tenfold {

class ShapeData {
public:
    /// One row of the box; cell c belongs to the piece when columns[c] is true.
    class Row {
    public:
        Row() = default;
        /// A row of `size` cells, all false.
        explicit Row(int size) { CreateRow(size); }
        /// Reallocates the row with `size` cells, all false.
        void CreateRow(int size);
        /// Sets the cells the row was created with to false.
        void ClearRow();

        std::vector<bool> columns;

    private:
        int _size = 0;
    };

    /// The asset's name; pieces are identified by it outside memory.
    std::string name;
    int columns = 0;
    int rows = 0;
    /// `rows` rows of `columns` cells; index 0 is the top row.
    std::vector<Row> board;

    /// Replaces the board by `rows` rows of `columns` false cells (authoring tools).
    void CreateNewBoard();
    /// Clears every row (authoring tools).
    void Clear();
    /// Number of true cells, counted over every entry of every row.
    int CellCount() const;
    /// Whether cell (row, column) belongs to the piece; false outside the box.
    bool At(int row, int column) const;
    /// The same cells turned 90 degrees clockwise (a nameless definition).
    ShapeData TurnedClockwise() const;
    /// Same box and same cells (names are not compared).
    bool SameLayout(const ShapeData& other) const;
};

}  // namespace tenfold
