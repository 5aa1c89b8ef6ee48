/*
 * Floats a short-lived score text for each line-score notice that arrives while enabled. Every
 * notice gets its own copy of the template, placed first and animated afterwards. The tween
 * sequence then owns the copy's end, destroying it on completion.
 */
#include "session/shape_score_animation.h"

#include <string>

#include "engine/engine.h"
#include "engine/screen_anchor.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "ui/count_text.h"

namespace tenfold {

void ShapeScoreAnimation::OnEnable() {
    _subscriptions.Add(GameEvents::OnShowCompleteLineScore, [this](Position position, int points) {
        OnShowCompleteLineScore(position, points);
    });
}

void ShapeScoreAnimation::OnDisable() {
    _subscriptions.Clear();
}

void ShapeScoreAnimation::OnShowCompleteLineScore(Position position, int points) {
    if (!scoreText) return;
    engine::Node& copy = GetEngine().Instantiate(scoreText, GetNode());
    _scoreText = &copy;
    copy.SetWorldPosition(position);
    // A line along the board's edge would float its points half off the screen.
    engine::KeepInsideWindow(copy);
    engine::Text* label = copy.GetComponentInChildren<engine::Text>();
    if (label) label->text = PlusText(points);
    auto& tweens = GetEngine().Tweens();
    engine::Sequence s = tweens.NewSequence();
    // Relative, so the copy rises 50 units from wherever KeepInsideWindow left it.
    s.Append(tweens.LocalMoveY(copy, 50, 1).SetRelative());
    if (label) {
        s.Join(tweens.Fade(*label, 1, 0.5f));
        // The fade-in ends at 0.5 s and this one runs from 0.6 to 1.1 s, slightly past the
        // one-second rise.
        s.Insert(0.6f, tweens.Fade(*label, 0, 0.5f));
    }
    engine::Node* animated = &copy;  // several texts may float at once
    s.OnComplete([animated] { animated->Destroy(); });
}

}  // namespace tenfold
