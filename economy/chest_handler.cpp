#include "economy/chest_handler.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/image.h"
#include "engine/node.h"

namespace tenfold {

namespace {

void Show(engine::Image* image, bool shown) {
    if (image) image->GetNode().SetActive(shown);
}

// The chest's name decides which multiplier it pays.
int KeysOf(const std::string& name) {
    const GameData& data = GameManager::CurrentGameData();
    if (name == "Chest1") return data.target1;
    if (name == "Chest2") return data.target2;
    return 0;
}

}  // namespace

void ChestHandler::OpenChest(bool initLoad) {
    if (_isOpened) return;
    Show(chestNotOpen, false);
    Show(chestOpened, true);
    // Set before raising so a handler that re-enters cannot open it twice.
    _isOpened = true;
    if (!initLoad) {
        const std::string& name = GetNode().Name();
        GameEvents::OnTriggerProgressChestOpenAnimation(name, KeysOf(name));
    }
}

void ChestHandler::CloseChest() {
    Show(chestOpened, false);
    Show(chestNotOpen, true);
    _isOpened = false;
}

}  // namespace tenfold
