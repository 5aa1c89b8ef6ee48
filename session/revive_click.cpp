#include "session/revive_click.h"

#include "core/game_events.h"

namespace tenfold {

void ReviveClick::OnPointerClick(const engine::PointerEvent&) {
    GameEvents::PlaySound("Button", 1, false);
    // A copy: an action may rebuild or destroy this button.
    const auto actions = onClick;
    for (const auto& action : actions)
        if (action) action();
}

}  // namespace tenfold
