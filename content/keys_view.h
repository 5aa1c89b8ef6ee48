#pragma once
// The key counter, the "+N" gain animations and the rotation board (keys for a video) of the
// "Game" scene.

namespace engine {
class Node;
}

namespace tenfold {
class KeyHandler;
}

namespace tenfold::content {

/// Builds the key controls under `parent` (a full-canvas node) and returns the key counter.
KeyHandler& BuildKeysView(engine::Node& parent);

}  // namespace tenfold::content
