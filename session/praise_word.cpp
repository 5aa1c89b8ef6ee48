/*
 * Pops up a praise word for a clear and keeps it off the clear's floating points. OnLinesCleared
 * picks the word and hands the celebration queue callbacks to show and hide it. The points' place
 * and time are remembered from their event, so the word dodges them whichever of the two comes
 * first.
 */
#include "session/praise_word.h"

#include <algorithm>
#include <string>

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/celebration_queue.h"

namespace tenfold {
namespace {

// The clear's points rise this far while they show, for this long.
constexpr float kLineScoreRise = 50;
constexpr double kLineScoreSeconds = 1.1;
// Air between the word and the points.
constexpr float kClearance = 12;

}  // namespace

// Three lines with combo 1 give rank 3 and "Great!"; from rank 5 up the last word repeats. Below 2
// the result is empty, which OnLinesCleared takes as no show.
std::string_view PraiseWord::WordFor(int lines, int combo) {
    static constexpr std::string_view kWords[] = {"Good", "Great!", "Excellent!", "Unbelievable!"};
    const int rank = std::max(lines, combo);
    if (rank < 2) return {};
    return kWords[std::min(rank - 2, 3)];
}

void PraiseWord::Awake() {
    if (word) word->GetNode().SetActive(false);
}

void PraiseWord::OnEnable() {
    // The points of a clear are announced after its word: a word already up moves at once,
    // while it is still popping in.
    _subscriptions.Add(GameEvents::OnShowCompleteLineScore, [this](Position at, int) {
        _lineScoreAt = at;
        _lineScoreTime = GetEngine().Time();
        if (word && word->GetNode().ActiveSelf()) KeepClearOfLineScore();
    });
}

void PraiseWord::OnDisable() {
    _subscriptions.Clear();
}

void PraiseWord::KeepClearOfLineScore() {
    engine::Node& node = word->GetNode();
    // Starts from the rest height so that repeated calls do not add up their shifts.
    node.transform.localPosition.y = 0;
    if (GetEngine().Time() - _lineScoreTime > kLineScoreSeconds) return;
    const float y = node.WorldPosition().y;
    // With a word 60 high and points 40 high at y 100, reach is 62 and the blocked band runs from
    // 38 to 212. A word at 150 is 62 from the top and 112 from the bottom, so it moves up to 212.
    const float reach = node.transform.size.y / 2 + lineScoreHeight / 2 + kClearance;
    const float above = _lineScoreAt.y + kLineScoreRise + reach;
    const float below = _lineScoreAt.y - reach;
    if (y >= above || y <= below) return;
    node.transform.localPosition.y += above - y < y - below ? above - y : below - y;
}

void PraiseWord::OnLinesCleared(int lines, int combo) {
    const std::string_view text = WordFor(lines, combo);
    if (text.empty() || !word) return;
    CelebrationQueue::ShowIn(
        celebrations, *this, {kShowSeconds}, [this, text] { Show(text); }, [this] { Hide(); });
}

void PraiseWord::Show(std::string_view text) {
    // A sequence still running would fade and hide the new word.
    _show.Kill();
    engine::Node& node = word->GetNode();
    word->text = std::string(text);
    word->color.a = 1;
    node.transform.localScale = {0.4f, 0.4f, 0.4f};
    node.SetActive(true);
    KeepClearOfLineScore();
    auto& tweens = GetEngine().Tweens();
    _show = tweens.NewSequence();
    _show.Append(tweens.Scale(node, 1, 0.28f).SetEase(engine::Ease::OutBack));
    _show.Insert(kShowSeconds - 0.35f, tweens.Fade(*word, 0, 0.35f));
    _show.SetLink(*this).OnComplete([this] { word->GetNode().SetActive(false); });
}

void PraiseWord::Hide() {
    _show.Kill();
    if (word) word->GetNode().SetActive(false);
}

}  // namespace tenfold
