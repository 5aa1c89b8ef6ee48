#pragma once
// The more-rotations popup: two rotations for a rewarded video. Its watch button asks the ad
// layer for a video first, as the other video buttons do, with a waiting ring, a time-out and a
// "no video" message; only a loaded video is shown.

#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Node;
}

namespace tenfold {

class MoreRotateController final : public engine::Component {
public:
    /// Asks the ad layer for a rewarded video (or shows one); the answer says whether it is
    /// loaded (or was watched to the end).
    using AdRequest = std::function<void(std::function<void(bool)>)>;

    /// Rotations one watched video gives.
    static constexpr int kRotationsPerVideo = 2;

    engine::Node* dimBackground = nullptr;
    engine::Node* getRotationPopup = nullptr;
    /// The frame over the popup while a video is asked for, with the ring or the message.
    engine::Node* requestAdsFrame = nullptr;
    engine::Node* requestAdsLoading = nullptr;
    engine::Node* requestFailedPopup = nullptr;
    /// The current request has answered.
    bool isCallBackCalled = true;
    /// Seconds a request may stay unanswered.
    float timeout = 10;

    /// Rewarded-video hooks; without a request hook the watch button reports no video.
    AdRequest requestRewardVideo;
    AdRequest showRewardedVideo;

    /// Opens the popup with its pop-in.
    void OnShowGetRotationBoard();
    /// Closes the popup.
    void OnHideGetRotationBoard();
    /// Watch button: asks for a video and starts the time-out.
    void OnShowRewardedVideoAds();
    /// Shows or hides the waiting ring.
    void OnShowRequestLoading(bool isShow);
    /// Shows or hides the "no video" message.
    void OnShowRequestFailed(bool isShow);
    /// The request's answer (or the time-out's false); only the first one counts.
    void RequestCompleteMethod(bool ready);
    /// The video's answer: a completed one gives the rotations.
    void WatchRewardedVideoComplete(bool completed);

    /// Drops answers that come after this component is gone.
    void OnDestroy() override;

private:
    engine::Routine RequestTimeout(float waitingTime);
    // Wraps a handler so that it only runs while this component lives.
    std::function<void(bool)> WhileAlive(void (MoreRotateController::*handler)(bool));

    engine::RoutineId _timeoutRoutine{};
    std::shared_ptr<MoreRotateController*> _self = std::make_shared<MoreRotateController*>(this);
};

}  // namespace tenfold
