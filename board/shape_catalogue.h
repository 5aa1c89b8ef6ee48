#pragma once
// The piece catalogue: every definition with its rotation group, read from the catalogue's
// JSON text and checked before the game uses it.
//
//   {"pieces": [{"name": "Shape4", "group": null, "cells": ["XX", "XX"]}, ...]}
//
// "cells" lists the rows top to bottom, 'X' a cell of the piece and '.' an empty one. "group"
// is the rotation group (0 to 8); the members of a group are listed clockwise, each the
// previous one turned 90 degrees clockwise. A piece that turns into itself (a square, a single
// cell) may have no group (null): turning it on screen keeps its definition.

#include <string>
#include <string_view>
#include <vector>

#include "board/shape_data.h"

namespace tenfold {

/// Rotation group of a definition that belongs to no group.
inline constexpr int kNoShapeGroup = -1;

struct ShapeCatalogue {
    std::vector<ShapeData> shapeData;
    /// Parallel to shapeData: the rotation group of each definition, or kNoShapeGroup.
    std::vector<int> groupShapeIndex;
    /// Empty when the catalogue is valid; else the first fault, naming the entry.
    std::string error;

    /// No fault was found.
    bool IsValid() const { return error.empty(); }
};

/// Parses and checks a catalogue text (sizes 1 to 10, equal row lengths, at least one cell,
/// unique names, groups 0 to 8 in clockwise order).
ShapeCatalogue ParseShapeCatalogue(std::string_view json);

}  // namespace tenfold
