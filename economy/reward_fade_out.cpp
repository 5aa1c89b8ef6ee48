/*
 * Builds a single tween sequence in which the light turns and fades while the opened look fades,
 * with the callback at its end.
 */
#include "economy/reward_fade_out.h"

#include <utility>

#include "engine/graphic.h"
#include "engine/node.h"
#include "engine/tween.h"

namespace tenfold {

void FadeOutOpenedReward(engine::TweenManager& tweens, engine::Node* light, engine::Node* opened,
                         std::function<void()> done) {
    constexpr float kSeconds = 1;
    engine::Sequence fade = tweens.NewSequence();
    // Holds the sequence at a full second even when both nodes are null, so the callback keeps its
    // timing.
    fade.AppendInterval(kSeconds);
    if (light) {
        fade.Insert(0, tweens.LocalRotate(*light, -180, kSeconds).SetRelative());
        if (engine::Graphic* g = light->GetGraphic()) fade.Insert(0, tweens.Fade(*g, 0, kSeconds));
    }
    if (opened)
        if (engine::Graphic* g = opened->GetGraphic()) fade.Insert(0, tweens.Fade(*g, 0, kSeconds));
    fade.OnComplete(std::move(done));
}

}  // namespace tenfold
