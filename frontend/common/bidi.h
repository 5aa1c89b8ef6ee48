#pragma once
// The visual order of a line that mixes left-to-right and right-to-left writing (an Arabic or
// Hebrew name beside Latin letters and digits): the Unicode bidirectional algorithm's implicit
// rules for one paragraph. Explicit embeddings, isolates and bracket pairs are not followed; typed
// names and the game's labels carry none, and the web build runs this same code.

#include <cstddef>
#include <string>
#include <vector>

namespace frontend {

/// A stretch of one embedding level in logical order: odd levels read right to left.
struct BidiRun {
    std::size_t start = 0;
    std::size_t length = 0;
    int level = 0;
    bool RightToLeft() const { return (level & 1) != 0; }
};

/// Whether the line's first strong letter is right-to-left (its paragraph direction).
bool StartsRightToLeft(const std::u32string& line);
/// The line's runs in visual order, left to right; each run's own characters stay in logical
/// order (a right-to-left run is shaped right to left).
std::vector<BidiRun> VisualRuns(const std::u32string& line);

}  // namespace frontend
