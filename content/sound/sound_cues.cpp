/*
 * Turns two game events into one-shot sound requests at full volume. OnEnable adds the
 * subscriptions and OnDisable clears them, so the two calls belong in pairs.
 */
#include "content/sound/sound_cues.h"

#include <string>

#include "content/sound/sound_names.h"
#include "core/game_events.h"

namespace tenfold::content {

namespace {
void Play(std::string_view name) {
    GameEvents::PlaySound(std::string(name), 1.0f, false);
}
}  // namespace

void SoundCues::OnEnable() {
    _subscriptions.Add(GameEvents::ShapeSavedAnimationComplete,
                       [](Shape*) { Play(sounds::kPark); });
    _subscriptions.Add(GameEvents::OnRotateShape, [](Shape*, ShapeData*) { Play(sounds::kTurn); });
}

void SoundCues::OnDisable() {
    _subscriptions.Clear();
}

}  // namespace tenfold::content
