#pragma once
// The daily check-in of the "Home" scene: the calendar button with its red dot and the closed
// popup with the seven tiles, the countdown, the close button and the pointing hand. Build it
// last so the popup draws over everything else.

#include "economy/checkin_manager.h"
#include "engine/node.h"

namespace tenfold::content {

/// Builds "Checkin" (button "CheckinButton", popup "CheckinDialog/CheckinPopup" with tiles
/// "Day1" ... "Day7") under the canvas and returns its manager.
CheckinManager& BuildCheckin(engine::Node& canvas);

}  // namespace tenfold::content
