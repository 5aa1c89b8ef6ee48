#pragma once
// The more-rotations popup: two rotations for a rewarded video.

#include <functional>

#include "engine/component.h"

namespace engine {
class Node;
}

namespace tenfold {

class MoreRotateController final : public engine::Component {
public:
    /// Rotations one watched video gives.
    static constexpr int kRotationsPerVideo = 2;

    engine::Node* dimBackground = nullptr;
    engine::Node* getRotationPopup = nullptr;
    /// Shows a rewarded video and answers whether the reward was earned. No ad layer is built
    /// yet, so the scene leaves it unset and the watch button only closes the popup.
    std::function<void(std::function<void(bool)>)> showRewardedVideo;

    /// Opens the popup with its pop-in.
    void OnShowGetRotationBoard();
    /// Closes the popup.
    void OnHideGetRotationBoard();
    /// Watch button: closes the popup and asks for a video.
    void OnShowRewardedVideoAds();
    /// The video's answer: a completed one gives the rotations.
    void WatchRewardedVideoComplete(bool completed);
};

}  // namespace tenfold
