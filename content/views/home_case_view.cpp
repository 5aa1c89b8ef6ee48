#include "content/views/home_case_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "economy/home_case_button.h"
#include "economy/home_case_controller.h"
#include "economy/home_progress_handler.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/screen_anchor.h"
#include "engine/slider.h"
#include "engine/text.h"

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr float kBarY = 40;
constexpr Vec2 kBarSize{560, 34};
constexpr Vec2 kCaseAt{0, -150};
constexpr Color kGold{1.0f, 0.88f, 0.35f, 1};
constexpr Color kLight{1, 0.95f, 0.7f, 0.9f};

engine::Image& AddImage(Node& node, std::string_view sprite, Color color = Color::White(),
                        bool raycast = false) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

engine::Text& AddText(Node& node, std::string text, float fontSize, Color color = Color::White()) {
    auto& t = node.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
    return t;
}

engine::Prefab DimTemplate() {
    return {"Dim", [](Node& root) {
                root.AddComponent<engine::ScreenAnchor>();
                // A raycast target: nothing under the opening can be tapped.
                AddImage(root, sprites::kDim, Color::White(), true);
            }};
}

engine::Prefab CaseTemplate() {
    return {"CaseCopy", [](Node& root) {
                root.transform.size = {90, 90};
                AddImage(Place(root, "LightBack", {0, 0}, {200, 200}), sprites::kLightRays, kLight);
                AddImage(Place(root, "ChestNotOpen", {0, 0}, {90, 90}), sprites::kIconChestClosed);
                AddImage(Place(root, "ChestOpened", {0, 0}, {90, 90}), sprites::kIconChestOpen)
                    .GetNode()
                    .SetActive(false);
            }};
}

engine::Prefab RotateLabelTemplate() {
    return {"RotateLabel", [](Node& root) {
                root.transform.size = {120, 50};
                AddImage(Place(root, "Icon", {-32, 0}, {40, 40}), sprites::kIconRotation);
                AddText(Place(root, "Text", {22, 0}, {70, 50}), "+0", 36, kGold);
                OutlineLightTexts(root);
            }};
}

}  // namespace

void BuildHomeCasePanel(Node& canvas) {
    Node& panel = PlaceScreen(canvas, "HomeCase");

    Node& bar = Place(panel, "KeyProgress", {20, kBarY}, kBarSize);
    AddImage(Place(bar, "Back", {0, 0}, kBarSize), sprites::kBarBack);
    Node& fill = Place(bar, "Fill", {0, 0}, {0, 0});
    AddImage(fill, sprites::kBarFill);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &fill;
    AddImage(Place(bar, "KeyIcon", {-kBarSize.x / 2 - 20, 0}, {80, 80}), sprites::kIconKey);
    auto& keys = AddText(Place(bar, "NumberKeys", {0, 0}, {300, 40}), "0/0", 32);
    auto& progress = bar.AddComponent<HomeProgressHandler>();
    progress.numberKeys = &keys;

    Node& lightBack = Place(panel, "LightBack", kCaseAt, {360, 360});
    AddImage(lightBack, sprites::kLightRays, kLight);
    lightBack.SetActive(false);
    Node& button = Place(panel, "HomeCaseButton", kCaseAt, {190, 190});
    engine::Image& restingCase = AddImage(button, sprites::kIconChestClosed, Color::White(), true);
    restingCase.preserveAspect = true;
    Node& lightFront = Place(button, "LightFront", {0, 0}, {230, 230});
    AddImage(lightFront, sprites::kGlow, {1, 0.9f, 0.5f, 0.45f});
    lightFront.SetActive(false);
    auto& caseButton = button.AddComponent<HomeCaseButton>();
    caseButton.lightBack = &lightBack;
    caseButton.lightFront = &lightFront;
    progress.homeCaseButton = &caseButton;

    // Beside the panel, not in it: the opening's dim is stacked with the dialogs, over the button.
    Node& opener = PlaceScreen(canvas, "OpenCase");
    auto& controller = opener.AddComponent<HomeCaseController>();
    controller.caseStartPosition = &button;
    controller.restingCase = &restingCase;
    controller.centerPosition = {0, 150, 0};
    controller.dim = DimTemplate();
    controller.chest = CaseTemplate();
    controller.rotateObject = RotateLabelTemplate();
    caseButton.homeCaseController = &controller;
}

}  // namespace tenfold::content
