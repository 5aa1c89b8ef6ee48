/*
 * Turns the start and end of an opening into popup events, which HomeCaseButton follows.
 */
#include "economy/home_case_controller.h"

#include "core/game_events.h"

namespace tenfold {

void HomeCaseController::OpeningStarted() {
    GameEvents::OnPopupShow(true);
}

void HomeCaseController::OpeningEnded() {
    GameEvents::OnPopupShow(false);
}

}  // namespace tenfold
