#pragma once
// The new-best celebration in the "Game" scene: the board's overlay and the emblem. Build it
// after the board so the overlay lies on the board's panel and the emblem draws over the cells.

#include "engine/node.h"

namespace tenfold::content {

/// Builds the hidden "NewBestSkin" overlay inside "Grid" (under the cells, which the board adds
/// later) and "NewBestAnimation", whose emblem copies appear over everything built before it.
void BuildNewBestView(engine::Node& parent);

}  // namespace tenfold::content
