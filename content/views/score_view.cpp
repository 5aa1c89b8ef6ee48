#include "content/views/score_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "session/high_score.h"
#include "session/score.h"
#include "session/shape_score_animation.h"

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kScoreColor{1, 1, 1, 1};
constexpr Color kBestColor{1.0f, 0.86f, 0.35f, 1};
// Floating texts start transparent and fade in as they rise.
constexpr Color kAwardColor{1.0f, 0.93f, 0.4f, 0};

engine::Image& AddImage(Node& node, std::string_view sprite, Color color = Color::White()) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Text& AddText(Node& node, std::string text, float fontSize, Color color,
                      engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    auto& t = node.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
    t.alignment = align;
    return t;
}

engine::Prefab AwardText(std::string name, float fontSize) {
    return {std::move(name), [fontSize](Node& root) {
                root.transform.size = {420, fontSize * 1.4f};
                AddText(root, "+0", fontSize, kAwardColor);
                OutlineLightTexts(root);
            }};
}

void BuildBadge(Node& combo, ComboController& controller) {
    Node& badge = Place(combo, "ComboUI", {0, 150}, {520, 200});
    badge.SetActive(false);
    // Its rays stop short of the score above the badge.
    AddImage(Place(badge, "Firework", {0, 0}, {460, 460}), sprites::kSparkle, {1.0f, 0.9f, 0.5f, 1})
        .GetNode()
        .SetActive(false);
    AddImage(Place(badge, "Combo1BG", {0, 0}, {520, 200}), sprites::kPanel, {1.0f, 0.6f, 0.2f, 1});
    AddImage(Place(badge, "Combo2BG", {0, 0}, {520, 200}), sprites::kPanel, {0.6f, 0.35f, 0.9f, 1});
    AddImage(Place(badge, "Combo3BG", {0, 0}, {520, 200}), sprites::kPanel, {0.9f, 0.2f, 0.3f, 1});
    Node& number = Place(badge, "ComboText", {150, 0}, {160, 160});
    AddText(number, "1", 120, Color::White());
    AddText(Place(number, "Label", {-250, 0}, {280, 100}), "COMBO", 64, Color::White());
    controller.comboUI = &badge;
}

}  // namespace

ComboController& BuildScoreArea(Node& parent) {
    Node& area = PlaceScreen(parent, "ScoreArea");

    Node& best = Place(area, "HighScore", {-300, 860}, {300, 80});
    AddImage(Place(best, "Cup", {-130, 0}, {76, 76}), sprites::kIconCup);
    auto& highScore = best.AddComponent<HighScore>();
    highScore.highScore = &AddText(Place(best, "HighScoreText", {30, 0}, {240, 80}), "0", 56,
                                   kBestColor, engine::TextAlign::MiddleLeft);

    Node& score = Place(area, "Score", {0, 720}, {700, 190});
    auto& scoreKeeper = score.AddComponent<Score>();
    scoreKeeper.scoreText = &AddText(score, "0", 130, kScoreColor);
    highScore.followScore = scoreKeeper.scoreText;

    Node& combo = Place(area, "Combo", {0, 250}, {1080, 400});
    auto& controller = combo.AddComponent<ComboController>();
    controller.scoreText = AwardText("ComboScoreText", 72);
    controller.ease = engine::Ease::OutBack;
    BuildBadge(combo, controller);

    Node& lineScore = PlaceScreen(area, "LineScore");
    lineScore.AddComponent<ShapeScoreAnimation>().scoreText = AwardText("LineScoreText", 84);
    return controller;
}

}  // namespace tenfold::content
