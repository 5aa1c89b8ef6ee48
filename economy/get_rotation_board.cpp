/*
 * Writes the reward text before the shared popup opens, then pays in two steps after a watched
 * video: the record at once, the counters and animation from a delayed routine.
 */
#include "economy/get_rotation_board.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/text.h"

namespace tenfold {

void GetRotationBoard::OnShowGetRotationBoard() {
    if (numberKeysGetFromAds) {
        // Inserted rather than concatenated: GCC 12 misreports the concatenation under -Werror.
        numberKeysGetFromAds->text = std::to_string(GameManager::CurrentGameData().watchAdsGetKeys);
        // With watchAdsGetKeys at 3 the text reads "x3".
        numberKeysGetFromAds->text.insert(numberKeysGetFromAds->text.begin(), 'x');
    }
    RewardedVideoPopup::OnShowGetRotationBoard();
}

void GetRotationBoard::GiveReward() {
    const int keys = GameManager::CurrentGameData().watchAdsGetKeys;
    GameManager::OnAddKey(keys);
    // The amount is handed over by value, so the animation shows what was credited.
    StartRoutine(HandleAddKey(1, keys));
}

engine::Routine GetRotationBoard::HandleAddKey(float time, int keys) {
    co_await engine::WaitSeconds(time);
    GameEvents::OnKeyChange();
    GameEvents::OnShowAddKeyAnimation(keys);
}

}  // namespace tenfold
