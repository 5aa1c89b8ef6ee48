#pragma once
// The key counter, the "+N" gain animations and the rotation board (keys for a video) of the
// "Game" scene.

#include <string>
#include <string_view>

#include "engine/math.h"
#include "ui/palette.h"

namespace engine {
class Node;
}

namespace tenfold {
class AnimationGetKeyAndRotation;
class KeyHandler;
}  // namespace tenfold

namespace tenfold::content {

/// A key counter "Keys" (icon and count) at `at` under `parent`.
KeyHandler& BuildKeyCounter(engine::Node& parent, engine::Vec2 at,
                            engine::Color ink = palette::kWhite);
/// The "+N" gain animations "GainAnimations" with the key panel just under a counter at
/// `counterAt`; no rotation panel.
AnimationGetKeyAndRotation& BuildKeyGain(engine::Node& parent, engine::Vec2 counterAt);
/// A hidden "+N" panel: an icon child named `iconName` and a "Text" label.
engine::Node& BuildGainPanel(engine::Node& parent, std::string name, engine::Vec2 at,
                             std::string iconName, std::string_view sprite);

/// Builds the key controls under `parent` (a full-canvas node) and returns the key counter.
KeyHandler& BuildKeysView(engine::Node& parent);

}  // namespace tenfold::content
