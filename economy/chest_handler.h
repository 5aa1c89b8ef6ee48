#pragma once
// A chest mark on the level progress bar: shows closed or open, and announces the chest's reward
// the first time it opens in a level.

#include "engine/component.h"

namespace engine {
class Image;
}

namespace tenfold {

class ChestHandler final : public engine::Component {
public:
    /// Shown while the chest is closed.
    engine::Image* chestNotOpen = nullptr;
    /// Shown once the chest is open.
    engine::Image* chestOpened = nullptr;

    /// Opens the chest; unless `initLoad`, raises its reward animation. Does nothing when open.
    void OpenChest(bool initLoad);
    /// Shows the chest closed for a new level.
    void CloseChest();
    /// Whether the chest is open in this level.
    bool IsOpened() const { return _isOpened; }

private:
    bool _isOpened = false;
};

}  // namespace tenfold
