/*
 * Credits the record before raising the two events, so a listener that reads it finds the new
 * rotations.
 */
#include "economy/more_rotate_controller.h"

#include "core/game_events.h"
#include "core/game_manager.h"

namespace tenfold {

void MoreRotateController::GiveReward() {
    GameManager::OnAddRotation(kRotationsPerVideo);
    GameEvents::OnRotateChange();
    GameEvents::OnShowAddRotateAnimation(kRotationsPerVideo);
}

}  // namespace tenfold
