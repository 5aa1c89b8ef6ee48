#pragma once
// The popups that pay for a rewarded video (free keys, more rotations), and the frame such a
// popup shows over itself while the ad layer is asked for a video: a waiting ring, or the
// "no video" message with its OK button.

#include <functional>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tenfold {
class RewardedVideoPopup;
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

/// What one offer shows: its title, the icon of what it pays and the amount.
struct VideoOffer {
    std::string title;
    float titleSize = 0;
    std::string iconName;
    std::string_view icon;
    engine::Color iconColor;
    std::string amount;
    float amountWidth = 0;
};
/// Builds the offer under `root` for `popup`: a hidden dim, the hidden "GetRotationPopup" panel
/// with the title, icon, amount, watch and close buttons, and the request frame; returns the
/// amount's text.
engine::Text& BuildVideoOfferPopup(engine::Node& root, RewardedVideoPopup& popup,
                                   const VideoOffer& offer);

}  // namespace tenfold::content
