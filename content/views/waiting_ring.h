#pragma once
// The turning ring shown while something slow is under way (a video request, the leaderboard).

#include <string>

#include "engine/math.h"
#include "ui/palette.h"

namespace engine {
class Node;
}

namespace tenfold::content {

/// An open ring under `parent` that turns while it is shown.
engine::Node& AddWaitingRing(engine::Node& parent, std::string name, engine::Vec2 at,
                             engine::Vec2 size, engine::Color color = palette::kWhite);

}  // namespace tenfold::content
