#pragma once
// The rotation board: a popup that offers keys for a rewarded video, with a loading state, a
// time-out and a failure message.

#include <functional>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tenfold {

class GetRotationBoard final : public engine::Component {
public:
    /// Asks the ad layer for a rewarded video; the answer says whether one is loaded.
    using AdRequest = std::function<void(std::function<void(bool)>)>;

    engine::Node* dimBackground = nullptr;
    engine::Node* getRotationPopup = nullptr;
    /// Shows the reward, "x" and the keys.
    engine::Text* numberKeysGetFromAds = nullptr;
    engine::Node* requestAdsFrame = nullptr;
    engine::Node* requestAdsLoading = nullptr;
    engine::Node* requestFailedPopup = nullptr;
    /// The current request has answered.
    bool isCallBackCalled = false;
    /// Seconds a request may stay unanswered.
    float timeout = 10;

    // Rewarded-video hooks. No ad layer is built yet: the scene leaves both unset, so a request
    // never answers and the board reports failure after `timeout`.
    AdRequest requestRewardVideo;
    AdRequest showRewardedVideo;

    /// Opens the board with its pop-in.
    void OnShowGetRotationBoard();
    /// Closes the board.
    void OnHideGetRotationBoard();
    /// Watch button: asks for a video and starts the time-out.
    void OnShowRewardedVideoAds();
    /// Shows or hides the loading frame.
    void OnShowRequestLoading(bool isShow);
    /// Shows or hides the failure message.
    void OnShowRequestFailed(bool isShow);
    /// The request's answer (or the time-out's false).
    void RequestCompleteMethod(bool completed);
    /// The video's answer: a completed one pays after a second.
    void WatchRewardedVideoComplete(bool completed);

private:
    engine::Routine RequestTimeout(float waitingTime);
    engine::Routine HandleAddKey(float time);
};

}  // namespace tenfold
