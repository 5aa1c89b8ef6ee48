/*
 * Shows a new-best emblem made from a template and removes it again. OnNewBest hands
 * CelebrationQueue two callbacks, one to show the emblem and one to take it down at once;
 * otherwise ShowFirework, started by the pop-in tween, destroys it when its time is up.
 * _newBestObject points to the current emblem and is cleared on both paths.
 */
#include "session/new_best_animation.h"

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "session/celebration_queue.h"

namespace tenfold {

void NewBestAnimation::OnEnable() {
    _subscriptions.Add(GameEvents::OnNewBest, [this] { OnNewBest(); });
}

void NewBestAnimation::OnDisable() {
    _subscriptions.Clear();
}

void NewBestAnimation::OnNewBest() {
    if (!newBestObject) return;
    CelebrationQueue::ShowIn(
        celebrations, *this, {kShowSeconds}, [this] { ShowEmblem(); },
        [this] {
            // Gone at once: a pop-in that has not started yet would show it again this frame.
            if (!_newBestObject) return;
            // Ends a waiting ShowFirework, which would otherwise destroy the same emblem a second
            // time.
            StopAllRoutines();
            GetEngine().Tweens().Kill(*_newBestObject);
            _newBestObject->SetActive(false);
            _newBestObject->Destroy();
            _newBestObject = nullptr;
            _firework = nullptr;
        });
}

void NewBestAnimation::ShowEmblem() {
    engine::Node& emblem = GetEngine().Instantiate(newBestObject, GetNode());
    _newBestObject = &emblem;
    _firework = emblem.FindDeep("FireworkStar");
    emblem.transform.localScale = {0.01f, 0.01f, 0.01f};
    // Hidden until the pop-in starts.
    emblem.SetActive(false);
    // Captured by value: the members may point to a later emblem by the time the tween starts.
    engine::Node* shown = &emblem;
    engine::Node* firework = _firework;
    GetEngine()
        .Tweens()
        .Scale(emblem, 1, 2)
        .SetEase(engine::Ease::OutElastic)
        .SetLink(*this)
        .OnStart([this, shown, firework] {
            shown->SetActive(true);
            StartRoutine(ShowFirework(shown, firework));
            GameEvents::PlaySound("Reward2", 1.0f, false);
        });
}

engine::Routine NewBestAnimation::ShowFirework(engine::Node* emblem, engine::Node* firework) {
    co_await engine::WaitSeconds(0.5);
    if (firework) firework->SetActive(true);
    // 0.5 s before the firework and 1.5 s after it add up to kShowSeconds, counted from the
    // pop-in's start.
    co_await engine::WaitSeconds(kShowSeconds - 0.5);
    // A later emblem may already have taken the place of this one.
    if (_newBestObject == emblem) {
        _newBestObject = nullptr;
        _firework = nullptr;
    }
    emblem->Destroy();
}

}  // namespace tenfold
