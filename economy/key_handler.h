#pragma once
// The key counter display, and the one receiver that credits keys announced on the bus.

#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class Text;
}

namespace tenfold {

class KeyHandler final : public engine::Component {
public:
    /// The key count.
    engine::Text* keyUI = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    /// Shows the record's keys.
    void OnGameDataLoaded();
    /// Keys changed elsewhere; shows the record's keys.
    void OnKeyChange();
    /// Credits the keys (saved) and shows the new total.
    void OnAddKey(std::int64_t keys);

private:
    void ShowKeys();
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
