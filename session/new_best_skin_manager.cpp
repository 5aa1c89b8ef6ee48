/*
 * Reveals the board's new-best overlay on OnNewBestSkin, with a fade and a slight inward punch
 * running together for half a second.
 */
#include "session/new_best_skin_manager.h"

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/tween.h"

namespace tenfold {

void NewBestSkinManager::OnEnable() {
    _subscriptions.Add(GameEvents::OnNewBestSkin, [this] { OnNewBestSkin(); });
}

void NewBestSkinManager::OnDisable() {
    _subscriptions.Clear();
}

void NewBestSkinManager::OnNewBestSkin() {
    if (!newBestSkin) return;
    engine::Node& skin = newBestSkin->GetNode();
    skin.SetActive(true);
    // Made transparent before the fade, so a repeated event fades in from nothing again.
    newBestSkin->color.a = 0;
    auto& tweens = GetEngine().Tweens();
    engine::Sequence fadeIn = tweens.NewSequence();
    fadeIn.Append(tweens.Fade(*newBestSkin, 1, 0.5f));
    fadeIn.Join(tweens.PunchScale(skin, {-0.03f, -0.03f, -0.03f}, 0.5f, 10, 1));
}

}  // namespace tenfold
