#include "session/combo_controller.h"

#include <string>
#include <vector>

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/graphic.h"
#include "platform/platform.h"
#include "session/celebration_queue.h"
#include "ui/count_text.h"

namespace tenfold {

namespace {

engine::Routine ShowFirework(engine::Node* firework) {
    co_await engine::WaitSeconds(0.2);
    if (firework) firework->SetActive(true);
}

void SetActive(engine::Node* node, bool active) {
    if (node) node->SetActive(active);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->color.a = alpha;
}

// Every image and text of the badge: the word beside the number and the firework fade with the
// backgrounds, or they would linger over whatever shows next.
void CollectGraphics(engine::Node& node, std::vector<engine::Graphic*>& out) {
    if (engine::Graphic* g = node.GetGraphic()) out.push_back(g);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectGraphics(node.Child(i), out);
}

}  // namespace

void ComboController::Awake() {
    milliseconds = 0;
    curCombo = 1;
    if (!comboUI) return;
    _startPosition = comboUI->transform.localPosition;
    firework = comboUI->FindChild("Firework");
    combo1BG = comboUI->FindChild("Combo1BG");
    combo2BG = comboUI->FindChild("Combo2BG");
    combo3BG = comboUI->FindChild("Combo3BG");
    // The number is the badge's one direct child that holds a text.
    for (std::size_t i = 0; i < comboUI->ChildCount() && !text; ++i)
        text = comboUI->Child(i).GetComponent<engine::Text>();
}

// Completions at 1000, 5000 and 10000 ms count 1, 2 and 3, as a gap of exactly 5000 still
// continues; one at 15001 starts again at 1. The first of a chain only plays a sound, without
// badge or bonus.
void ComboController::OnCompleteLine() {
    // The window is an interval: setting the device clock must not stretch it.
    const std::int64_t now = platform::GetClock().MonotonicMilliseconds();
    if (milliseconds == 0) {
        GameEvents::PlaySound("Eat1", 1.0f, false);
    } else if (now - milliseconds > THRESHOLD) {
        curCombo = 1;
        GameEvents::PlaySound("Eat1", 1.0f, false);
    } else {
        curCombo += 1;
        UpdateComboUI();
    }
    // Stored on every path, so the window runs from the latest completion, not from the start of
    // the chain.
    milliseconds = now;
}

void ComboController::UpdateComboUI() {
    if (curCombo <= 0) return;
    // A second completion in time pays 20 points, a third 30.
    const int bonus = curCombo * 10;
    // The points count at once; the badge and its "+N" may wait for the stage.
    const int combo = curCombo;
    // `combo` is captured by value because curCombo may have moved on by the time a waiting show
    // runs.
    CelebrationQueue::ShowIn(
        celebrations, *this, {kShowSeconds}, [this, combo] { ShowComboAndBonus(combo); },
        [this] { HideCombo(); });
    GameEvents::GetScore(bonus);
}

void ComboController::HideCombo() {
    // Killed before the badge is hidden: a live pop-in could show it again from its start callback
    // or go on to the fade.
    _tween.Kill();
    _s.Kill();
    if (_fireworkRoutine) StopRoutine(_fireworkRoutine);
    _fireworkRoutine = {};
    SetActive(firework, false);
    if (comboUI) comboUI->SetActive(false);
    // The floating "+N" still ends itself; it is only hidden.
    if (_scoreText) _scoreText->SetActive(false);
}

void ComboController::ShowComboAndBonus(int combo) {
    if (scoreText) {
        // A bonus still floating gives way to the new one instead of lying under it.
        if (_scoreText) _scoreText->Destroy();
        engine::Node& copy = GetEngine().Instantiate(scoreText, GetNode());
        _scoreText = &copy;
        engine::Text* label = copy.GetComponentInChildren<engine::Text>();
        if (label) label->text = PlusText(combo * 10);
        engine::Vec3 at = GetNode().transform.localPosition;
        at.y -= 300;
        copy.transform.localPosition = at;
        copy.transform.localScale = {1.5f, 1.5f, 1.5f};
        auto& tweens = GetEngine().Tweens();
        engine::Sequence s = tweens.NewSequence();
        s.Append(tweens.LocalMoveY(copy, 50, 1.6f).SetRelative());
        if (label) {
            s.Join(tweens.Fade(*label, 1, 0.8f));
            s.Insert(0.8f, tweens.Fade(*label, 0, 0.8f));
        }
        engine::Node* animated = &copy;  // a later combo replaces _scoreText
        s.SetLink(*this).OnComplete([this, animated] {
            if (_scoreText == animated) _scoreText = nullptr;
            animated->Destroy();
        });
    }
    ShowCombo(combo);
}

void ComboController::ShowCombo(int combo) {
    if (!comboUI) return;
    _tween.Kill();
    _s.Kill();
    // A firework pending from the previous pop would show too early on this one.
    if (_fireworkRoutine) StopRoutine(_fireworkRoutine);
    _fireworkRoutine = {};
    SetActive(firework, false);
    comboUI->SetActive(false);
    comboUI->transform.localPosition = _startPosition;

    std::vector<engine::Graphic*> graphics;
    CollectGraphics(*comboUI, graphics);
    for (engine::Graphic* g : graphics) SetAlpha(g, 1);
    SetActive(combo1BG, combo == 1);
    SetActive(combo2BG, combo == 2);
    SetActive(combo3BG, combo >= 3);
    if (text) {
        text->text = std::to_string(combo);
        text->GetNode().SetActive(true);
    }

    comboUI->transform.localScale = {0.01f, 0.01f, 0.01f};
    _tween = GetEngine().Tweens().Scale(*comboUI, 1, 1.2f).SetEase(ease);
    _tween.SetLink(*this).OnStart([this, combo] {
        comboUI->SetActive(true);
        _fireworkRoutine = StartRoutine(ShowFirework(firework));
        const char* sound = combo >= 3 ? "Eat3" : combo == 2 ? "Eat2" : "Eat1";
        GameEvents::PlaySound(sound, 1.0f, false);
    });
    _tween.SetLink(*this).OnComplete([this] { FadeOutCombo(); });
}

void ComboController::FadeOutCombo() {
    auto& tweens = GetEngine().Tweens();
    _s = tweens.NewSequence();
    bool first = true;
    std::vector<engine::Graphic*> graphics;
    CollectGraphics(*comboUI, graphics);
    for (engine::Graphic* g : graphics) {
        engine::Tween fade = tweens.Fade(*g, 0, 1.2f);
        if (first)
            _s.Append(fade);
        else
            _s.Join(fade);
        first = false;
    }
    _s.SetLink(*this).OnComplete([this] {
        comboUI->SetActive(false);
        comboUI->transform.localPosition = _startPosition;
    });
}

}  // namespace tenfold
