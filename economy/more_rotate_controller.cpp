#include "economy/more_rotate_controller.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold {

void MoreRotateController::OnShowGetRotationBoard() {
    GameEvents::OnPopupShow(true);
    if (dimBackground) dimBackground->SetActive(true);
    if (!getRotationPopup) return;
    engine::Node* popup = getRotationPopup;
    popup->transform.localScale = {0.01f, 0.01f, 0.01f};
    GetEngine().Tweens().Scale(*popup, 1, 1.2f).SetEase(engine::Ease::InOutBack).OnStart([popup] {
        popup->SetActive(true);
    });
}

void MoreRotateController::OnHideGetRotationBoard() {
    GameEvents::OnPopupShow(false);
    if (dimBackground) dimBackground->SetActive(false);
    if (getRotationPopup) getRotationPopup->SetActive(false);
}

void MoreRotateController::OnShowRewardedVideoAds() {
    OnHideGetRotationBoard();
    if (showRewardedVideo)
        showRewardedVideo([this](bool completed) { WatchRewardedVideoComplete(completed); });
}

void MoreRotateController::WatchRewardedVideoComplete(bool completed) {
    if (!completed) return;
    GameManager::OnAddRotation(kRotationsPerVideo);
    GameEvents::OnRotateChange();
    GameEvents::OnShowAddRotateAnimation(kRotationsPerVideo);
}

}  // namespace tenfold
