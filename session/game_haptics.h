#pragma once
// The game's vibration: a light pulse when a piece lands, a strong one when lines clear and when
// the game ends. It follows the sound switch and stays still while the app is in the background.

#include "engine/component.h"
#include "engine/event.h"

namespace tenfold {

class GameHaptics final : public engine::Component {
public:
    /// Listens to landings, clears and the game's end.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    void OnApplicationPause(bool paused) override { _background = paused; }

private:
    void Pulse(bool strong) const;
    engine::Subscriptions _subscriptions;
    bool _background = false;
};

}  // namespace tenfold
