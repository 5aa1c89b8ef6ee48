/*
 * Swaps the two cup images and raises the reward event at most once until CloseCup resets the
 * mark; _isOpened is set before the event, so a handler calling OpenCup again returns at once.
 */
#include "economy/cup_handler.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/image.h"
#include "engine/node.h"

namespace tenfold {

namespace {

void Show(engine::Image* image, bool shown) {
    if (image) image->GetNode().SetActive(shown);
}

}  // namespace

void CupHandler::OpenCup(bool initLoad) {
    if (_isOpened) return;
    Show(cupNotAcheive, false);
    Show(cupAcheived, true);
    _isOpened = true;
    if (!initLoad)
        GameEvents::OnTriggerProgressCupOpenAnimation(GameManager::CurrentGameData().target3);
}

void CupHandler::CloseCup() {
    Show(cupAcheived, false);
    Show(cupNotAcheive, true);
    _isOpened = false;
}

}  // namespace tenfold
