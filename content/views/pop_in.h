#pragma once
// A popup panel that pops in each time it is shown, as the game's dialogs do: from a speck to its
// size over half a second, overshooting a little.

#include "engine/component.h"
#include "engine/tween.h"

namespace tenfold::content {

class PopIn final : public engine::Component {
public:
    static constexpr float kDuration = 0.5f;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween _pop;
};

}  // namespace tenfold::content
