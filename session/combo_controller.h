#pragma once
// Counts line completions that follow each other within THRESHOLD ms, pays the combo bonus and
// pops the combo badge with its sound. The board calls OnCompleteLine once per placed piece that
// completed at least one line.

#include <cstdint>

#include "engine/component.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/tween.h"

namespace tenfold {

class CelebrationQueue;

class ComboController final : public engine::Component {
public:
    /// Milliseconds within which a line completion continues the chain.
    static constexpr std::int64_t THRESHOLD = 5000;

    /// Template of the floating combo bonus text (a node holding a text).
    engine::Prefab scoreText;
    /// The badge, with children "Firework", "Combo1BG", "Combo2BG", "Combo3BG" and a text child.
    engine::Node* comboUI = nullptr;
    /// Ease of the badge's pop-in.
    engine::Ease ease = engine::Ease::OutBack;
    /// Where the badge waits its turn behind other celebrations (none: it shows at once).
    CelebrationQueue* celebrations = nullptr;
    /// Seconds the badge holds the stage: its pop-in and fade-out.
    static constexpr float kShowSeconds = 2.4f;

    /// Monotonic ms (platform clock) of the last line completion; 0 = none since the scene started.
    std::int64_t milliseconds = 0;
    /// Position of the current line completion in the chain.
    int curCombo = 1;

    /// Takes the badge's start position and finds its children.
    void Awake() override;

    /// A placed piece completed lines: continue or restart the chain, show and pay a combo.
    void OnCompleteLine();

private:
    void UpdateComboUI();
    void HideCombo();
    void ShowComboAndBonus(int combo);
    void ShowCombo(int combo);
    void FadeOutCombo();

    engine::Vec3 _startPosition{};
    engine::Node* _scoreText = nullptr;
    engine::Node* firework = nullptr;
    engine::Node* combo1BG = nullptr;
    engine::Node* combo2BG = nullptr;
    engine::Node* combo3BG = nullptr;
    engine::Text* text = nullptr;
    engine::Tween _tween;
    engine::Sequence _s;
    engine::RoutineId _fireworkRoutine;
};

}  // namespace tenfold
