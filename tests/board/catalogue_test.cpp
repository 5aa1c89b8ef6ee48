/*
 * Checks the catalogue of pieces from two sides. The first tests load the game's own catalogue and
 * check how its pieces turn into one another and which layouts it holds. The others give the
 * parser short JSON texts, each with a mistake, and expect an error message that points to it.
 * Both loading and parsing return a ShapeCatalogue that carries its own error text, so a test asks
 * IsValid before it relies on the pieces.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/shape_catalogue.h"
#include "content/catalogue/piece_catalogue.h"
#include "tests/support/param_name.h"

namespace tenfold {
namespace {

// Turning a piece may depend only on its place in the list, so the order of a group's entries is
// itself a rule: each must be the previous one turned a quarter clockwise, and the last must lead
// back to the first.
TEST(PieceCatalogue, EveryMemberTurnedClockwiseIsTheNextOfItsGroup) {
    const ShapeCatalogue catalogue = content::LoadPieceCatalogue();
    ASSERT_TRUE(catalogue.IsValid()) << catalogue.error;
    for (std::size_t i = 0; i < catalogue.shapeData.size(); ++i) {
        const ShapeData& shape = catalogue.shapeData[i];
        const int group = catalogue.groupShapeIndex[i];
        const ShapeData turned = shape.TurnedClockwise();
        // A piece outside any group has nothing to turn into, so it must look the same after a
        // turn, as a filled square does.
        if (group == kNoShapeGroup) {
            EXPECT_TRUE(turned.SameLayout(shape)) << shape.name;
            continue;
        }
        // The next member: the first later entry of the group, else the group's first entry.
        std::size_t next = i;
        // The remainder wraps the search past the end: from the last entry, j = 1 gives index 0.
        // The final round returns to i itself, so a group with a single member is compared with
        // its own turned layout.
        for (std::size_t j = 1; j <= catalogue.shapeData.size(); ++j) {
            const std::size_t k = (i + j) % catalogue.shapeData.size();
            if (catalogue.groupShapeIndex[k] == group) {
                next = k;
                break;
            }
        }
        EXPECT_TRUE(turned.SameLayout(catalogue.shapeData[next]))
            << shape.name << " turns into " << catalogue.shapeData[next].name;
    }
}

// Counts the distinct layouts of each kind of piece by its cell count and box.
TEST(PieceCatalogue, HoldsTheClassicSetAndTheTutorialPieces) {
    const ShapeCatalogue catalogue = content::LoadPieceCatalogue();
    ASSERT_TRUE(catalogue.IsValid()) << catalogue.error;
    std::set<std::string> layouts;
    for (const ShapeData& s : catalogue.shapeData) {
        // The size is part of the key because the cells alone are ambiguous: 1x4 and 2x2 both read
        // XXXX. Cells follow row by row, so 3x3:X..X..XXX is a column of three with a foot to the
        // right.
        std::string key = std::to_string(s.rows) + "x" + std::to_string(s.columns) + ":";
        for (int r = 0; r < s.rows; ++r)
            for (int c = 0; c < s.columns; ++c) key += s.At(r, c) ? 'X' : '.';
        // An insert into the set reports false when the key is already there, which catches two
        // names for one layout.
        EXPECT_TRUE(layouts.insert(key).second) << "twice: " << s.name;
    }
    const char* expected[] = {"1x1:X",         "1x2:XX",        "2x1:XX",        "1x3:XXX",
                              "3x1:XXX",       "1x4:XXXX",      "4x1:XXXX",      "1x5:XXXXX",
                              "5x1:XXXXX",     "2x2:XXXX",      "3x3:XXXXXXXXX", "2x2:X.XX",
                              "2x2:XXX.",      "2x2:XX.X",      "2x2:.XXX",      "3x3:X..X..XXX",
                              "3x3:XXXX..X..", "3x3:XXX..X..X", "3x3:..X..XXXX", "2x3:XXX.X.",
                              "3x2:.XXX.X",    "2x3:.X.XXX",    "3x2:X.XXX.",    "2x3:.XXXX.",
                              "3x2:X.XX.X",    "2x3:XX..XX",    "3x2:.XXXX."};
    // Only presence is checked, so a further piece with a layout of its own would pass.
    for (const char* layout : expected) EXPECT_TRUE(layouts.count(layout)) << layout;

    // Returns a pointer into the catalogue, or null for an unknown name. The ASSERT below stops
    // the test before a null could be followed.
    auto named = [&](const std::string& name) -> const ShapeData* {
        for (const ShapeData& s : catalogue.shapeData)
            if (s.name == name) return &s;
        return nullptr;
    };
    ASSERT_TRUE(named("Shape4") && named("Shape5") && named("Shape8.1"));
    EXPECT_EQ(named("Shape4")->CellCount(), 4);  // covers the 2 x 2 target of steps 1 to 3
    // Fits the 1 x 4 target of step 4 only after one turn.
    EXPECT_EQ(named("Shape8.1")->rows, 4);
    EXPECT_EQ(named("Shape8.1")->TurnedClockwise().columns, 4);
}

// A faulty JSON text and a fragment its error message must contain.
struct BadCatalogue {
    const char* json;
    const char* message;
};

class BadCatalogues : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogues, FailWithAMessageNamingTheEntry) {
    const ShapeCatalogue catalogue = ParseShapeCatalogue(GetParam().json);
    EXPECT_FALSE(catalogue.IsValid());
    EXPECT_NE(catalogue.error.find(GetParam().message), std::string::npos) << catalogue.error;
}

// Entries in the messages count from 0, so "entry 1" is the second piece. In the counter-clockwise
// list, C1 with rows X. and XX turns clockwise into XX and X., which is C4 and not C2. In the last
// case T1 does turn into T2, but T2 turns into XX and .X, so the way back to T1 fails. The test
// names are made from the messages and must differ, as GoogleTest requires unique names within a
// suite.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, BadCatalogues,
    ::testing::Values(
        BadCatalogue{"{", "not valid JSON"},
        BadCatalogue{R"({"pieces": []})", "no \"pieces\" list"},
        BadCatalogue{
            R"({"pieces": [{"name": "A", "cells": ["X"]}, {"name": "B", "cells": ["X", "XX"]}]})",
            "entry 1 \"B\": rows have different lengths"},
        BadCatalogue{R"({"pieces": [{"name": "A", "cells": ["..", ".."]}]})",
                     "entry 0 \"A\": no cell belongs to the piece"},
        BadCatalogue{R"({"pieces": [{"name": "A", "cells": ["XXXXXXXXXXX"]}]})",
                     "\"A\": columns must be 1 to 10"},
        BadCatalogue{
            R"({"pieces": [{"name": "A", "cells": ["X","X","X","X","X","X","X","X","X","X","X"]}]})",
            "\"A\": rows must be 1 to 10"},
        BadCatalogue{
            R"({"pieces": [{"name": "A", "cells": ["X"]}, {"name": "A", "cells": ["X"]}]})",
            "entry 1 \"A\": the name is used twice"},
        BadCatalogue{R"({"pieces": [{"name": "L", "group": 9, "cells": ["XX"]}]})",
                     "\"L\": group must be 0 to 8"},
        BadCatalogue{R"({"pieces": [{"name": "L", "cells": ["XX"]}]})",
                     "\"L\": a piece that changes when turned needs a group"},
        // Listed counter-clockwise.
        BadCatalogue{R"({"pieces": [{"name": "C1", "group": 0, "cells": ["X.", "XX"]},
                                    {"name": "C2", "group": 0, "cells": [".X", "XX"]},
                                    {"name": "C3", "group": 0, "cells": ["XX", ".X"]},
                                    {"name": "C4", "group": 0, "cells": ["XX", "X."]}]})",
                     "\"C1\": turned clockwise it is not \"C2\""},
        // A group missing its last member does not close the turn.
        BadCatalogue{R"({"pieces": [{"name": "T1", "group": 3, "cells": ["X.", "XX"]},
                                    {"name": "T2", "group": 3, "cells": ["XX", "X."]}]})",
                     "\"T2\": turned clockwise it is not \"T1\""}),
    [](const auto& info) { return support::ParamName(info.param.message); });

}  // namespace
}  // namespace tenfold
