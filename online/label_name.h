#pragma once
// A leaderboard name as its label shows it: the label shrinks a long text down to its minimum
// size before anything is cut, so the name is cut with "…" only where it would not fit even
// at that size (the web build, which does not shrink, shows the same cut).

#include <string>
#include <string_view>

#include "engine/text.h"

namespace tenfold {

/// The smallest size the label may be drawn at (0 in the label: three fifths of its size).
float MinimumFontSize(const engine::Text& label);
/// `name` cut with an ellipsis to the label's width at its minimum size.
std::string FitNameToLabel(std::string_view name, const engine::Text& label);

}  // namespace tenfold
