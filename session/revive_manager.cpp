#include "session/revive_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/tween.h"
#include "online/tracking_manager.h"
#include "platform/platform.h"

namespace tenfold {
namespace {

constexpr float kShrunk = 0.01f;
constexpr float kPopDuration = 0.75f;
// Seconds between refreshes of the countdown display; the length of the countdown does not depend
// on it.
constexpr double kCountStep = 0.02;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// The first manager to wake becomes the instance, and a later one destroys its own node.
void ReviveManager::Awake() {
    if (instance && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
}

void ReviveManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ReviveManager::SetShown(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

void ReviveManager::OnShowRevivePopup() {
    if (!revivePopup) {
        GoToGameOver();
        return;
    }
    auto& tweens = GetEngine().Tweens();
    tweens.Kill(*revivePopup);
    revivePopup->transform.localScale = {kShrunk, kShrunk, kShrunk};
    tweens.Scale(*revivePopup, 1, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(*this)
        .OnStart([this] {
            // The offer pops in showing the number its countdown will start from.
            if (progressCountDown) progressCountDown->fillAmount = 1;
            if (textCountDown) {
                textCountDown->text = std::to_string(CountDownSeconds());
                textCountDown->GetNode().SetActive(true);
            }
            revivePopup->SetActive(true);
        })
        .OnComplete([this] { StartCountDown(); });
}

int ReviveManager::CountDownSeconds() {
    const int recorded = GameManager::CurrentGameData().timeReviveCountDown;
    return recorded < 0 ? TIME_COUNT_DOWN : recorded;
}

void ReviveManager::StartCountDown() {
    const int n = CountDownSeconds();
    if (progressCountDown) progressCountDown->fillAmount = 1;
    if (textCountDown) textCountDown->text = std::to_string(n);
    if (_countDown) StopRoutine(_countDown);
    _countDown = StartRoutine(DoCountDown(static_cast<float>(n)));
}

engine::Routine ReviveManager::DoCountDown(float n) {
    // The time left is read from the game clock rather than summed per step: a step lasts at
    // least a frame, so summing fixed steps stretched every second at a low frame rate.
    const double start = GetEngine().Time();
    for (;;) {
        co_await engine::WaitSeconds(kCountStep);
        // With n = 5 and 1.3 s gone, 3.7 s remain: the bar stands at 0.74 and the text, rounded
        // up, reads 4. Rounding up keeps 0 off the display until the time is over.
        const float remaining = std::max(0.0f, n - static_cast<float>(GetEngine().Time() - start));
        if (progressCountDown) progressCountDown->fillAmount = n > 0 ? remaining / n : 0;
        if (textCountDown)
            textCountDown->text = std::to_string(static_cast<long long>(std::ceil(remaining)));
        if (remaining <= 0) break;
    }
    // Forgotten first: closing the offer must not stop the routine that is running it.
    _countDown = {};
    GoToGameOver();
}

// Closes the offer without deciding the game, which is why the video path can use it as well as
// GoToGameOver.
void ReviveManager::OnHideRevivePopup() {
    if (textCountDown) textCountDown->GetNode().SetActive(false);
    if (revivePopup) {
        // A pop-in still running would start the countdown of a closed offer.
        GetEngine().Tweens().Kill(*revivePopup);
        revivePopup->SetActive(false);
    }
    if (_countDown) StopRoutine(_countDown);
    _countDown = {};
}

void ReviveManager::GoToGameOver() {
    OnHideRevivePopup();
    GameEvents::OnReviveEnd();
}

void ReviveManager::NoThanks() {
    GoToGameOver();
}

void ReviveManager::OnShowRewardedVideoAds() {
    TrackingManager::LogClickRevive();
    OnHideRevivePopup();
    SetShown(requestAdsFrame, true);
    SetShown(requestAdsLoading, true);
    isCallBackCalled = false;
    const int request = ++_request;
    if (_timeoutRoutine) StopRoutine(_timeoutRoutine);
    _timeoutRoutine = StartRoutine(TriggerHandleIfFbAdsNotCallBack(timeout));
    if (!requestRewardVideo) {
        RequestCompleteMethod(false);
        return;
    }
    requestRewardVideo([self = engine::HandleOf(*this), request](bool ready) {
        ReviveManager* alive = self.Get();
        if (!alive || alive->_request != request) return;
        alive->RequestCompleteMethod(ready);
    });
}

engine::Routine ReviveManager::TriggerHandleIfFbAdsNotCallBack(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // Forgotten before the call below, which would otherwise stop the very routine it is running
    // in.
    _timeoutRoutine = {};
    if (!isCallBackCalled) RequestCompleteMethod(false);
}

void ReviveManager::RequestCompleteMethod(bool ready) {
    // One answer per request: a late answer after the time-out would otherwise play a video
    // behind the failure message, or end the game twice.
    if (isCallBackCalled) return;
    isCallBackCalled = true;
    if (_timeoutRoutine) StopRoutine(_timeoutRoutine);
    _timeoutRoutine = {};
    SetShown(requestAdsFrame, false);
    SetShown(requestAdsLoading, false);
    if (!ready) {
        SetShown(requestAdsFrame, true);
        SetShown(requestFailedPopup, true);
        return;
    }
    if (!showRewardedVideo) {
        WatchRewardedVideoComplete(false);
        return;
    }
    auto answered = std::make_shared<bool>(false);
    showRewardedVideo([self = engine::HandleOf(*this), answered](bool watched) {
        ReviveManager* alive = self.Get();
        // The video ends once; a second report from the ad layer is ignored.
        if (!alive || *answered) return;
        *answered = true;
        alive->WatchRewardedVideoComplete(watched);
    });
}

void ReviveManager::WatchRewardedVideoComplete(bool watched) {
    platform::GetLog().Info(std::string("WatchRewardedVideoComplete: ") + TrueFalse(watched));
    GameEvents::OnPopupShow(false);
    if (watched)
        StartRoutine(RandomEatBlock(1));
    else
        GoToGameOver();
}

// This event, not the end of the video, is what gives the board back: GameOverPopup lifts its
// input blocker on it.
engine::Routine ReviveManager::RandomEatBlock(float seconds) {
    co_await engine::WaitSeconds(seconds);
    platform::GetLog().Info("Watch Ads success => Eat block");
    GameEvents::OnRandomEatBlockWhenReviveCompleted();
}

void ReviveManager::OnRequestAdsFailOkClick() {
    SetShown(requestAdsFrame, false);
    SetShown(requestFailedPopup, false);
    GoToGameOver();
}

}  // namespace tenfold
