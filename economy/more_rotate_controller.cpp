#include "economy/more_rotate_controller.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold {

namespace {

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void MoreRotateController::OnShowGetRotationBoard() {
    GameEvents::OnPopupShow(true);
    Show(dimBackground, true);
    if (!getRotationPopup) return;
    engine::Node* popup = getRotationPopup;
    popup->transform.localScale = {0.01f, 0.01f, 0.01f};
    GetEngine().Tweens().Scale(*popup, 1, 1.2f).SetEase(engine::Ease::InOutBack).OnStart([popup] {
        popup->SetActive(true);
    });
}

void MoreRotateController::OnHideGetRotationBoard() {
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

void MoreRotateController::OnShowRequestLoading(bool isShow) {
    Show(requestAdsFrame, isShow);
    Show(requestAdsLoading, isShow);
}

void MoreRotateController::OnShowRequestFailed(bool isShow) {
    Show(requestAdsFrame, isShow);
    Show(requestFailedPopup, isShow);
}

std::function<void(bool)> MoreRotateController::WhileAlive(
    void (MoreRotateController::*handler)(bool)) {
    return [self = std::weak_ptr<MoreRotateController*>(_self), handler](bool ok) {
        const auto alive = self.lock();
        if (alive && *alive) ((*alive)->*handler)(ok);
    };
}

void MoreRotateController::OnShowRewardedVideoAds() {
    // One request at a time: a second tap while waiting asks nothing more.
    if (!isCallBackCalled) return;
    isCallBackCalled = false;
    OnShowRequestFailed(false);
    OnShowRequestLoading(true);
    if (!requestRewardVideo) {
        RequestCompleteMethod(false);
        return;
    }
    _timeoutRoutine = StartRoutine(RequestTimeout(timeout));
    requestRewardVideo(WhileAlive(&MoreRotateController::RequestCompleteMethod));
}

engine::Routine MoreRotateController::RequestTimeout(float waitingTime) {
    co_await engine::WaitSeconds(waitingTime);
    if (!isCallBackCalled) RequestCompleteMethod(false);
}

void MoreRotateController::RequestCompleteMethod(bool ready) {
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
    if (showRewardedVideo)
        showRewardedVideo(WhileAlive(&MoreRotateController::WatchRewardedVideoComplete));
}

void MoreRotateController::WatchRewardedVideoComplete(bool completed) {
    if (!completed) return;
    GameManager::OnAddRotation(kRotationsPerVideo);
    GameEvents::OnRotateChange();
    GameEvents::OnShowAddRotateAnimation(kRotationsPerVideo);
}

void MoreRotateController::OnDestroy() {
    *_self = nullptr;
}

}  // namespace tenfold
