#pragma once
// A word of praise over the board for a clear of two lines or more, or a combo: "Good",
// "Great!", "Excellent!", "Unbelievable!" by the number of lines (or the combo's count,
// whichever is more). It takes its turn on the celebration stage like every other show.

#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class Text;
}

namespace tenfold {

class CelebrationQueue;

class PraiseWord final : public engine::Component {
public:
    /// The word's text; its node is shown only while the word is on stage.
    engine::Text* word = nullptr;
    /// Where the word waits its turn (none: it shows at once).
    CelebrationQueue* celebrations = nullptr;
    /// Seconds the word holds the stage: pop, hold, fade.
    static constexpr float kShowSeconds = 1.1f;
    /// The height of the clear's floating points, which the word keeps clear of.
    float lineScoreHeight = 0;

    /// The word for this many lines cleared at once in this step of a combo; empty for none.
    static std::string_view WordFor(int lines, int combo);

    /// Hides the word.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A drop cleared `lines` lines as step `combo` of a chain (1: no combo).
    void OnLinesCleared(int lines, int combo);

private:
    void Show(std::string_view text);
    void Hide();
    // Moves the word up or down, whichever is shorter, off the points floating over the board.
    void KeepClearOfLineScore();

    engine::Sequence _show;
    engine::Subscriptions _subscriptions;
    engine::Vec3 _lineScoreAt{};
    double _lineScoreTime = -1e9;
};

}  // namespace tenfold
