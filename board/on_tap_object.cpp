#include "board/on_tap_object.h"

#include "board/board_sound.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold {

void OnTapObject::OnPointerClick(const engine::PointerEvent& e) {
    (void)e;
    OnPress();
    PlayBoardSound("Button");
}

void OnTapObject::OnPress() {
    if (!_isPressAnimtaionComplete) return;
    // Locked at once too: a second tap may come before the tween's first step.
    _isPressAnimtaionComplete = false;
    engine::Tween punch =
        GetEngine().Tweens().PunchScale(GetNode(), {-0.2f, -0.2f, -0.2f}, 0.25f, 10, 1);
    punch.SetLink(*this).OnStart([this] { _isPressAnimtaionComplete = false; });
    punch.SetLink(*this).OnComplete([this] {
        for (const auto& action : onTap)
            if (action) action();
        _isPressAnimtaionComplete = true;
    });
}

}  // namespace tenfold
