#pragma once
// The word of praise over the board's middle, where the other celebrations show.

namespace engine {
class Node;
}

namespace tenfold {
class CelebrationQueue;
class PraiseWord;
}  // namespace tenfold

namespace tenfold::content {

/// Builds "Praise" under `parent` (the canvas), taking its turns in `celebrations`.
PraiseWord& BuildPraiseView(engine::Node& parent, CelebrationQueue& celebrations);

}  // namespace tenfold::content
