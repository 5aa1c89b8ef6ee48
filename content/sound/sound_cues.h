#pragma once
// Short sounds for moments the game announces but gives no sound of its own: a piece parked in
// the hold frame, a piece turned.

#include "engine/component.h"
#include "engine/event.h"

namespace tenfold::content {

class SoundCues final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold::content
