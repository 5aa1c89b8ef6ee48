#include "economy/rewarded_video_popup.h"

#include <utility>

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold {

namespace {

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void RewardedVideoPopup::OnShowGetRotationBoard() {
    GameEvents::OnPopupShow(true);
    Show(dimBackground, true);
    if (!getRotationPopup) return;
    engine::Node* popup = getRotationPopup;
    popup->transform.localScale = {0.01f, 0.01f, 0.01f};
    GetEngine().Tweens().Scale(*popup, 1, 1.2f).SetEase(engine::Ease::InOutBack).OnStart([popup] {
        popup->SetActive(true);
    });
}

void RewardedVideoPopup::OnHideGetRotationBoard() {
    GameEvents::OnPopupShow(false);
    Show(dimBackground, false);
    Show(getRotationPopup, false);
    // Closed while waiting: the request is given up, so no video pops up later.
    if (!isCallBackCalled) {
        isCallBackCalled = true;
        StopRoutine(_timeoutRoutine);
    }
    OnShowRequestLoading(false);
    OnShowRequestFailed(false);
}

void RewardedVideoPopup::OnShowRequestLoading(bool isShow) {
    Show(requestAdsFrame, isShow);
    Show(requestAdsLoading, isShow);
}

void RewardedVideoPopup::OnShowRequestFailed(bool isShow) {
    Show(requestAdsFrame, isShow);
    Show(requestFailedPopup, isShow);
}

std::function<void(bool)> RewardedVideoPopup::OnceWhileAlive(
    std::function<void(RewardedVideoPopup&, bool)> handler) {
    // Shared by every copy the ad layer may make of the callback.
    auto answered = std::make_shared<bool>(false);
    return [self = engine::HandleOf(*this), handler = std::move(handler), answered](bool ok) {
        if (*answered) return;
        *answered = true;
        if (RewardedVideoPopup* alive = self.Get()) handler(*alive, ok);
    };
}

void RewardedVideoPopup::OnShowRewardedVideoAds() {
    // One request at a time: a second tap while waiting asks nothing more.
    if (!isCallBackCalled) return;
    isCallBackCalled = false;
    OnShowRequestFailed(false);
    OnShowRequestLoading(true);
    if (!requestRewardVideo) {
        RequestCompleteMethod(false);
        return;
    }
    const std::uint64_t request = ++_request;
    _timeoutRoutine = StartRoutine(RequestTimeout(timeout));
    requestRewardVideo(OnceWhileAlive([request](RewardedVideoPopup& popup, bool ready) {
        if (popup._request == request) popup.RequestCompleteMethod(ready);
    }));
}

engine::Routine RewardedVideoPopup::RequestTimeout(float waitingTime) {
    co_await engine::WaitSeconds(waitingTime);
    if (!isCallBackCalled) RequestCompleteMethod(false);
}

void RewardedVideoPopup::RequestCompleteMethod(bool ready) {
    // A late answer after the time-out would pop a video over the message the player has seen.
    if (isCallBackCalled) return;
    isCallBackCalled = true;
    // Its time-out must not answer a later request.
    StopRoutine(_timeoutRoutine);
    OnShowRequestLoading(false);
    if (!ready) {
        OnShowRequestFailed(true);
        return;
    }
    OnHideGetRotationBoard();
    // A network that reported twice must not pay twice.
    if (showRewardedVideo)
        showRewardedVideo(OnceWhileAlive([](RewardedVideoPopup& popup, bool watched) {
            popup.WatchRewardedVideoComplete(watched);
        }));
}

void RewardedVideoPopup::WatchRewardedVideoComplete(bool completed) {
    if (completed) GiveReward();
}

}  // namespace tenfold
