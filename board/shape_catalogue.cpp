/*
 * Parses the JSON text, checks and stores the entries one by one, then checks the rotation groups
 * across the whole list, since a group's next member may stand anywhere later in it. ReadEntry
 * reports a fault as text and an empty string means success; ParseShapeCatalogue puts the entry's
 * label in front and returns at the first one. A faulty result may still hold the entries read
 * before the fault, so a caller must test IsValid before using the lists.
 */
#include "board/shape_catalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "board/shape_storage_constants.h"

namespace tenfold {
namespace {

constexpr int kMaxSide = 10;

// The index counts from 0 and an unread name is left out: index 4 named "Shape4" gives: piece
// catalogue: entry 4 "Shape4": and then the fault.
std::string EntryLabel(std::size_t index, const std::string& name) {
    return "piece catalogue: entry " + std::to_string(index) +
           (name.empty() ? std::string() : " \"" + name + "\"") + ": ";
}

// Reads one entry into `shape` and `group`; returns the fault or "".
std::string ReadEntry(const nlohmann::json& entry, ShapeData& shape, int& group) {
    if (!entry.is_object()) return "not an object";
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
        return "no name";
    // Stored before the cells are checked, so that a later fault in this entry can be reported
    // with its name.
    shape.name = name->get<std::string>();

    const auto cells = entry.find("cells");
    if (cells == entry.end() || !cells->is_array()) return "no cells";
    const int rows = static_cast<int>(cells->size());
    if (rows < 1 || rows > kMaxSide) return "rows must be 1 to 10, found " + std::to_string(rows);
    shape.rows = rows;
    // Marks that no row has been read yet. The first row sets the width and allocates the board,
    // which needs the row count from above; later rows must match that width.
    shape.columns = -1;
    for (const auto& row : *cells) {
        if (!row.is_string()) return "a row is not a text";
        const std::string text = row.get<std::string>();
        const int length = static_cast<int>(text.size());
        if (shape.columns < 0) {
            if (length < 1 || length > kMaxSide)
                return "columns must be 1 to 10, found " + std::to_string(length);
            shape.columns = length;
            shape.CreateNewBoard();
        } else if (length != shape.columns) {
            return "rows have different lengths";
        }
        // The row index is the element's distance from the first one, which works because the JSON
        // library keeps array elements side by side in a vector.
        const std::size_t r = static_cast<std::size_t>(&row - &(*cells)[0]);
        for (int c = 0; c < length; ++c) {
            if (text[c] != 'X' && text[c] != '.') return "cells hold only 'X' and '.'";
            shape.board[r].columns[c] = text[c] == 'X';
        }
    }
    if (shape.CellCount() == 0) return "no cell belongs to the piece";

    const auto g = entry.find("group");
    if (g == entry.end() || g->is_null()) {
        group = kNoShapeGroup;
        // Without a group the piece keeps its definition when turned, so the turn must change
        // nothing. "XX", "XX" passes; a single row "XX" becomes two rows of one cell and is
        // refused.
        if (!shape.TurnedClockwise().SameLayout(shape))
            return "a piece that changes when turned needs a group";
    } else {
        if (!g->is_number_integer()) return "group is not a number";
        group = g->get<int>();
        if (group < 0 || group >= ShapeGroupCount)
            return "group must be 0 to 8, found " + std::to_string(group);
    }
    return {};
}

}  // namespace

ShapeCatalogue ParseShapeCatalogue(std::string_view json) {
    ShapeCatalogue catalogue;
    // The false argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        catalogue.error = "piece catalogue: not valid JSON";
        return catalogue;
    }
    const auto pieces = doc.is_object() ? doc.find("pieces") : doc.end();
    if (pieces == doc.end() || !pieces->is_array() || pieces->empty()) {
        catalogue.error = "piece catalogue: no \"pieces\" list";
        return catalogue;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        ShapeData shape;
        int group = kNoShapeGroup;
        if (std::string fault = ReadEntry((*pieces)[i], shape, group); !fault.empty()) {
            catalogue.error = EntryLabel(i, shape.name) + fault;
            return catalogue;
        }
        // Pieces are looked up by name and the first match wins, so a second entry of the same
        // name could never be found.
        if (!names.insert(shape.name).second) {
            catalogue.error = EntryLabel(i, shape.name) + "the name is used twice";
            return catalogue;
        }
        // Both lists grow together, which keeps index i the same piece in each. The name set holds
        // its own copy, so moving the shape is harmless.
        catalogue.shapeData.push_back(std::move(shape));
        catalogue.groupShapeIndex.push_back(group);
    }
    // Each member of a group must be the previous one turned clockwise, the first following
    // the last, or the piece on screen would differ from the one fitted and saved.
    for (int g = 0; g < ShapeGroupCount; ++g) {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < catalogue.groupShapeIndex.size(); ++i)
            if (catalogue.groupShapeIndex[i] == g) members.push_back(i);
        for (std::size_t j = 0; j < members.size(); ++j) {
            const ShapeData& here = catalogue.shapeData[members[j]];
            // The modulo makes the last member's neighbour the first. A group of one is compared
            // with itself and passes only if a turn leaves it unchanged.
            const ShapeData& next = catalogue.shapeData[members[(j + 1) % members.size()]];
            if (!here.TurnedClockwise().SameLayout(next)) {
                catalogue.error = EntryLabel(members[j], here.name) +
                                  "turned clockwise it is not \"" + next.name +
                                  "\", the next member of group " + std::to_string(g);
                return catalogue;
            }
        }
    }
    return catalogue;
}

}  // namespace tenfold
