#include "session/praise_word.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/celebration_queue.h"

namespace tenfold {

std::string_view PraiseWord::WordFor(int lines, int combo) {
    static constexpr std::string_view kWords[] = {"Good", "Great!", "Excellent!", "Unbelievable!"};
    const int rank = std::max(lines, combo);
    if (rank < 2) return {};
    return kWords[std::min(rank - 2, 3)];
}

void PraiseWord::Awake() {
    if (word) word->GetNode().SetActive(false);
}

void PraiseWord::OnLinesCleared(int lines, int combo) {
    const std::string_view text = WordFor(lines, combo);
    if (text.empty() || !word) return;
    CelebrationQueue::ShowIn(
        celebrations, *this, {kShowSeconds}, [this, text] { Show(text); }, [this] { Hide(); });
}

void PraiseWord::Show(std::string_view text) {
    _show.Kill();
    engine::Node& node = word->GetNode();
    word->text = std::string(text);
    word->color.a = 1;
    node.transform.localScale = {0.4f, 0.4f, 0.4f};
    node.SetActive(true);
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
