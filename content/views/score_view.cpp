/*
 * Lays out the score displays under one screen-sized node and hands each session component the
 * texts and nodes it works on. The trees of the award texts are not built here: only prefabs are
 * stored, whose builders run for a node given to them later. The combo controller goes back to the
 * caller, while the other components are reached only through the tree.
 */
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
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Node;
using engine::Vec2;

// The font size is captured by value because the builder runs after this function has returned.
engine::Prefab AwardText(std::string name, float fontSize) {
    return {std::move(name), [fontSize](Node& root) {
                // The factor 1.4 is the same as in kLineScoreHeight, so change both together or
                // that constant no longer gives this box's height.
                root.transform.size = {420, fontSize * 1.4f};
                // Starts transparent and fades in as it rises.
                AddText(root, "+0", fontSize, palette::WithAlpha(palette::kGainGold, 0));
                OutlineLightTexts(root);
            }};
}

void BuildBadge(Node& combo, ComboController& controller) {
    Node& badge = Place(combo, "ComboUI", {0, 150}, {520, 200});
    // Hides the whole badge at once. The rays below are switched off on their own as well, so
    // showing the badge does not show them.
    badge.SetActive(false);
    // Its rays stop short of the score above the badge.
    PlaceImage(badge, "Firework", sprites::kSparkle, {0, 0}, {460, 460}, palette::kWarmGlow)
        .GetNode()
        .SetActive(false);
    PlaceImage(badge, "Combo1BG", sprites::kPanel, {0, 0}, {520, 200}, palette::kCombo1);
    PlaceImage(badge, "Combo2BG", sprites::kPanel, {0, 0}, {520, 200}, palette::kCombo2);
    PlaceImage(badge, "Combo3BG", sprites::kPanel, {0, 0}, {520, 200}, palette::kCombo3);
    Node& number = Place(badge, "ComboText", {150, 0}, {160, 160});
    AddText(number, "1", text_size::kHeadline);
    // The label is a child of the number, so its position counts from there: 150 - 250 puts it at
    // x = -100 in the badge.
    PlaceText(number, "Label", "COMBO", {-250, 0}, {280, 100}, text_size::kGain);
    controller.comboUI = &badge;
}

}  // namespace

ComboController& BuildScoreArea(Node& parent) {
    Node& area = PlaceScreen(parent, "ScoreArea");

    Node& best = Place(area, "HighScore", {-300, 860}, {300, 80});
    PlaceImage(best, "Cup", sprites::kIconCup, {-130, 0}, {76, 76});
    auto& highScore = best.AddComponent<HighScore>();
    highScore.highScore =
        &AddText(Place(best, "HighScoreText", {30, 0}, {240, 80}), "0", text_size::kLargeLabel,
                 palette::kBestGold, engine::TextAlign::MiddleLeft);

    Node& score = Place(area, "Score", {0, 720}, {700, 190});
    auto& scoreKeeper = score.AddComponent<Score>();
    scoreKeeper.scoreText = &AddText(score, "0", text_size::kScore);
    // Set only here because the score's text must exist before the best score can be pointed at
    // it.
    highScore.followScore = scoreKeeper.scoreText;

    Node& combo = Place(area, "Combo", {0, 250}, {1080, 400});
    auto& controller = combo.AddComponent<ComboController>();
    // This is a prefab to build award texts from, unlike the field of the same name in Score,
    // which points at a text already in the tree.
    controller.scoreText = AwardText("ComboScoreText", text_size::kTitle);
    controller.ease = engine::Ease::OutBack;
    BuildBadge(combo, controller);

    Node& lineScore = PlaceScreen(area, "LineScore");
    lineScore.AddComponent<ShapeScoreAnimation>().scoreText =
        AwardText("LineScoreText", kLineScoreFont);
    return controller;
}

}  // namespace tenfold::content
