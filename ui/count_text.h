#pragma once
// The count-up shared by the score and best-score displays.

#include <cstdint>
#include <string>

#include "engine/routine.h"
#include "engine/text.h"

namespace tenfold {

/// The step of a count-up from `from` to `to` taking at most `duration` s at `fps` steps per
/// second: the difference over duration x fps, rounded away from zero.
std::int64_t CountStep(std::int64_t from, std::int64_t to, int fps, float duration);

/// Shows `from` + step, + 2 steps ... on `text` as plain integers, never passing `to`, one step
/// every 1 / fps s of game time, the first at once. Leaves the text alone when from == to.
/// The floating award text: "+" and the points.
std::string PlusText(std::int64_t points);

engine::Routine CountText(engine::Text* text, std::int64_t from, std::int64_t to, int fps,
                          float duration);

}  // namespace tenfold
