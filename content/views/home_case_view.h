#pragma once
// The home screen's case panel: the key bar against the case price, the case button and its
// opening.

namespace engine {
class Node;
}

namespace tenfold::content {

/// Builds the case panel ("HomeCase") and its opening ("OpenCase") under `canvas` (a
/// full-canvas node). The opening's dim layer draws over what was built before it.
void BuildHomeCasePanel(engine::Node& canvas);

}  // namespace tenfold::content
