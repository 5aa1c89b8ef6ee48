#include "economy/get_rotation_board.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"

namespace tenfold {

void GetRotationBoard::OnShowGetRotationBoard() {
    GameEvents::OnPopupShow(true);
    if (dimBackground) dimBackground->SetActive(true);
    if (numberKeysGetFromAds) {
        // Inserted rather than concatenated: GCC 12 misreports the concatenation under -Werror.
        numberKeysGetFromAds->text = std::to_string(GameManager::CurrentGameData().watchAdsGetKeys);
        numberKeysGetFromAds->text.insert(numberKeysGetFromAds->text.begin(), 'x');
    }
    if (!getRotationPopup) return;
    engine::Node* popup = getRotationPopup;
    popup->transform.localScale = {0.01f, 0.01f, 0.01f};
    GetEngine().Tweens().Scale(*popup, 1, 1.2f).SetEase(engine::Ease::InOutBack).OnStart([popup] {
        popup->SetActive(true);
    });
}

void GetRotationBoard::OnHideGetRotationBoard() {
    GameEvents::OnPopupShow(false);
    if (dimBackground) dimBackground->SetActive(false);
    if (getRotationPopup) getRotationPopup->SetActive(false);
}

void GetRotationBoard::OnShowRequestLoading(bool isShow) {
    if (requestAdsFrame) requestAdsFrame->SetActive(isShow);
    if (requestAdsLoading) requestAdsLoading->SetActive(isShow);
}

void GetRotationBoard::OnShowRequestFailed(bool isShow) {
    if (requestAdsFrame) requestAdsFrame->SetActive(isShow);
    if (requestFailedPopup) requestFailedPopup->SetActive(isShow);
}

void GetRotationBoard::OnShowRewardedVideoAds() {
    OnShowRequestLoading(true);
    isCallBackCalled = false;
    if (requestRewardVideo)
        requestRewardVideo([this](bool completed) { RequestCompleteMethod(completed); });
    StartRoutine(RequestTimeout(timeout));
}

engine::Routine GetRotationBoard::RequestTimeout(float waitingTime) {
    co_await engine::WaitSeconds(waitingTime);
    if (!isCallBackCalled) RequestCompleteMethod(false);
}

void GetRotationBoard::RequestCompleteMethod(bool completed) {
    isCallBackCalled = true;
    OnShowRequestLoading(false);
    if (!completed) {
        OnShowRequestFailed(true);
        return;
    }
    OnHideGetRotationBoard();
    if (showRewardedVideo)
        showRewardedVideo([this](bool watched) { WatchRewardedVideoComplete(watched); });
}

void GetRotationBoard::WatchRewardedVideoComplete(bool completed) {
    if (completed) StartRoutine(HandleAddKey(1));
}

engine::Routine GetRotationBoard::HandleAddKey(float time) {
    co_await engine::WaitSeconds(time);
    const int keys = GameManager::CurrentGameData().watchAdsGetKeys;
    GameManager::OnAddKey(keys);
    GameEvents::OnKeyChange();
    GameEvents::OnShowAddKeyAnimation(keys);
}

}  // namespace tenfold
