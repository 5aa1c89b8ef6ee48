#pragma once
// What the two popups that pay for a rewarded video share (more rotations, free keys): the
// pop-in over a dim, and a watch button that asks the ad layer for a video first, with a waiting
// ring, a time-out and a "no video" message, and shows only a loaded video. Only the first
// answer to the current request counts; closing the popup gives the request up; a video pays
// once; answers that come after the popup is gone are dropped.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Node;
}

namespace tenfold {

class RewardedVideoPopup : public engine::Component {
public:
    /// Asks the ad layer for a rewarded video (or shows one); the answer says whether it is
    /// loaded (or was watched to the end).
    using AdRequest = std::function<void(std::function<void(bool)>)>;

    /// The full-screen dim under the popup, and the popup.
    engine::Node* dimBackground = nullptr;
    engine::Node* getRotationPopup = nullptr;

    /// Rewarded-video hooks; without a request hook the watch button reports no video.
    AdRequest requestRewardVideo;
    AdRequest showRewardedVideo;
    /// Seconds a request may stay unanswered.
    float timeout = 10;
    /// The current request has answered (or none was made).
    bool isCallBackCalled = true;
    /// The frame over the popup while a video is asked for, with the waiting ring or the
    /// "no video" message.
    engine::Node* requestAdsFrame = nullptr;
    engine::Node* requestAdsLoading = nullptr;
    engine::Node* requestFailedPopup = nullptr;

    /// Opens the popup with its pop-in.
    virtual void OnShowGetRotationBoard();
    /// Closes the popup; a request still waiting is given up.
    void OnHideGetRotationBoard();
    /// Watch button: asks for a video and starts the time-out; ignored while one is asked for.
    void OnShowRewardedVideoAds();
    /// Shows or hides the waiting ring.
    void OnShowRequestLoading(bool isShow);
    /// Shows or hides the "no video" message.
    void OnShowRequestFailed(bool isShow);
    /// The request's answer (or the time-out's false); only the first one counts.
    void RequestCompleteMethod(bool ready);
    /// The video's answer: a completed one gives the reward.
    void WatchRewardedVideoComplete(bool completed);

protected:
    /// A video was watched to the end: give what it earns.
    virtual void GiveReward() = 0;

private:
    engine::Routine RequestTimeout(float waitingTime);
    // Wraps a handler so that it runs at most once, and only while this component lives.
    std::function<void(bool)> OnceWhileAlive(
        std::function<void(RewardedVideoPopup&, bool)> handler);

    engine::RoutineId _timeoutRoutine{};
    // Tells the current request's answer from a late one of an earlier request.
    std::uint64_t _request = 0;
};

}  // namespace tenfold
