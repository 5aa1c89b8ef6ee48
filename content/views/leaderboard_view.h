#pragma once
// The leaderboard dialog (name popup, podium, rows 4 to 10, own panel) and the Home entry
// button. Build the dialog last so it draws over everything else.

#include "engine/math.h"
#include "engine/node.h"
#include "online/leadership_controller.h"

namespace tenfold::content {

/// Builds "Leaderboard" (closed) under a full-canvas node and returns its controller.
LeadershipController& BuildLeaderboard(engine::Node& canvas);
/// Builds the round podium button "LeaderboardButton" that opens the dialog.
void BuildLeaderboardButton(engine::Node& parent, LeadershipController& controller,
                            engine::Vec2 at = {-430, 860});

}  // namespace tenfold::content
