#pragma once
// The frame a rewarded-video popup shows over itself while the ad layer is asked for a video:
// a waiting ring, or the "no video" message with its OK button.

#include <functional>

namespace engine {
class Node;
}

namespace tenfold::content {

struct VideoRequestFrame {
    engine::Node* frame = nullptr;
    /// The ring and its "Loading..." label.
    engine::Node* loading = nullptr;
    /// The "no video" message.
    engine::Node* failed = nullptr;
};

/// Builds "RequestAdsFrame" with "Loading" and "RequestFailed" under `parent`, all hidden; OK
/// runs `onOk`.
VideoRequestFrame BuildVideoRequestFrame(engine::Node& parent, std::function<void()> onOk);

}  // namespace tenfold::content
