#pragma once
// The board's new-best look: an overlay that fades in and stays for the rest of the game scene.

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class Image;
}

namespace tenfold {

class NewBestSkinManager final : public engine::Component {
public:
    /// The new-best overlay of the board.
    engine::Image* newBestSkin = nullptr;

    /// Subscribes to the new-best look notice.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;

    /// Fades the overlay in with a small punch.
    void OnNewBestSkin();

private:
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
