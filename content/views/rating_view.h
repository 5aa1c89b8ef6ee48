#pragma once
// The rating prompt of the "Game" scene: the five-star popup and the popup asking what went
// wrong. Build it after the game-over view and before the settings.

#include "engine/node.h"
#include "rating/rating_manager.h"

namespace tenfold::content {

/// Builds "Rating" (holding RatingManager, "DimBackground", "RatingPopup" and
/// "RatingReasonPopup", all hidden) under `parent` (a full-canvas node) and returns the manager.
RatingManager& BuildRatingView(engine::Node& parent);

}  // namespace tenfold::content
