#include "content/views/progress_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "economy/case_button.h"
#include "economy/chest_handler.h"
#include "economy/chest_progress_open_animation.h"
#include "economy/cup_handler.h"
#include "economy/cup_progress_open_animation.h"
#include "economy/open_case_handler.h"
#include "economy/progress_controller.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/screen_anchor.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "session/celebration_queue.h"

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The bar spans the chest marks' thirds: Chest1 at -182.5 and Chest2 at 102 in the layer.
constexpr float kBarLeft = -467.0f;
constexpr float kBarWidth = 853.5f;
constexpr Vec2 kMarkSize{64, 64};
// The key counter's usual place on the canvas, for a bar built without one.
constexpr Vec2 kKeyCounterAt{230, 860};
constexpr Color kCupDark{0.55f, 0.55f, 0.65f, 1};
constexpr Color kGold{1.0f, 0.88f, 0.35f, 1};
// The in-game case button, opposite the rotate button.
constexpr Vec2 kCaseButtonAt{400, -830};

engine::Image& AddImage(Node& node, std::string_view sprite, Color color = Color::White(),
                        bool raycast = false) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = raycast;
    image.preserveAspect = true;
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

// A closed and an open look, one shown at a time.
std::pair<engine::Image*, engine::Image*> AddLooks(Node& mark, std::string_view closedName,
                                                   std::string_view closed, Color closedColor,
                                                   std::string_view openName, std::string_view open,
                                                   Vec2 size) {
    auto& shut = AddImage(Place(mark, std::string(closedName), {0, 0}, size), closed, closedColor);
    auto& opened = AddImage(Place(mark, std::string(openName), {0, 0}, size), open);
    opened.GetNode().SetActive(false);
    return {&shut, &opened};
}

engine::Prefab ChestTemplate() {
    return {"ChestCopy", [](Node& root) {
                root.transform.size = {90, 90};
                AddImage(Place(root, "LightBack", {0, 0}, {220, 220}), sprites::kLightRays,
                         {1, 0.95f, 0.7f, 0.9f});
                AddLooks(root, "ChestNotOpen", sprites::kIconChestClosed, Color::White(),
                         "ChestOpened", sprites::kIconChestOpen, {90, 90});
            }};
}

engine::Prefab CupTemplate() {
    return {"CupCopy", [](Node& root) {
                root.transform.size = {90, 90};
                AddImage(Place(root, "LightBack", {0, 0}, {220, 220}), sprites::kLightRays,
                         {1, 0.95f, 0.7f, 0.9f});
                AddLooks(root, "CupNotAchieve", sprites::kIconCup, kCupDark, "CupAchieved",
                         sprites::kIconCup, {90, 90});
                // The cup lands three times its size and the words overshoot by a third more
                // as they pop: sized so that even then they stay inside the window.
                AddText(Place(root, "LevelComplete", {0, -68}, {240, 34}), "", 24, kGold);
            }};
}

engine::Prefab KeyTemplate() {
    return {"KeyCopy", [](Node& root) {
                root.transform.size = {40, 40};
                AddImage(root, sprites::kIconKey);
            }};
}

engine::Prefab DimTemplate() {
    return {"Dim", [](Node& root) {
                root.AddComponent<engine::ScreenAnchor>();
                // A raycast target: nothing under the opening can be tapped.
                AddImage(root, sprites::kDim, Color::White(), true).preserveAspect = false;
            }};
}

engine::Prefab CaseTemplate() {
    return {"CaseCopy", [](Node& root) {
                root.transform.size = {90, 90};
                AddImage(Place(root, "LightBack", {0, 0}, {200, 200}), sprites::kLightRays,
                         {1, 0.95f, 0.7f, 0.9f});
                AddLooks(root, "ChestNotOpen", sprites::kIconChestClosed, Color::White(),
                         "ChestOpened", sprites::kIconChestOpen, {90, 90});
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

Node& BuildMark(Node& layer, std::string name, Vec2 at) {
    Node& mark = Place(layer, std::move(name), at, kMarkSize);
    auto& chest = mark.AddComponent<ChestHandler>();
    auto [shut, opened] = AddLooks(mark, "ChestNotOpen", sprites::kIconChestClosed, Color::White(),
                                   "ChestOpened", sprites::kIconChestOpen, kMarkSize);
    chest.chestNotOpen = shut;
    chest.chestOpened = opened;
    return mark;
}

}  // namespace

void BuildProgressArea(Node& canvas, Node* keyCounter, CelebrationQueue* celebrations) {
    Node& layer = Place(canvas, "Progress", {0, kProgressBarY}, {1080, 120});

    Node& bar = Place(layer, "ProgressBar", {kBarLeft + kBarWidth / 2, 0}, {kBarWidth, 26});
    AddImage(Place(bar, "Back", {0, 0}, {kBarWidth, 26}), sprites::kBarBack).preserveAspect = false;
    Node& fill = Place(bar, "Fill", {0, 0}, {0, 0});
    AddImage(fill, sprites::kBarFill).preserveAspect = false;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &fill;
    auto& controller = bar.AddComponent<ProgressController>();

    controller.chest1 = &BuildMark(layer, "Chest1", {-182.5f, 0});
    controller.chest2 = &BuildMark(layer, "Chest2", {102, 0});
    Node& cup = Place(layer, "Cup", {436.2f, 6}, kMarkSize);
    auto& cupHandler = cup.AddComponent<CupHandler>();
    auto [dark, gold] = AddLooks(cup, "CupNotAchieve", sprites::kIconCup, kCupDark, "CupAchieved",
                                 sprites::kIconCup, kMarkSize);
    cupHandler.cupNotAcheive = dark;
    cupHandler.cupAcheived = gold;
    controller.cup = &cup;

    if (!keyCounter)
        keyCounter = &Place(layer, "KeyTarget", {kKeyCounterAt.x, kKeyCounterAt.y - kProgressBarY},
                            {10, 10});
    // The rewards land over the middle of the board.
    const engine::Vec3 centre{0, 100 - kProgressBarY, 0};
    // Built alone, the bar still shows its own rewards one after another.
    if (!celebrations) celebrations = &layer.AddComponent<CelebrationQueue>();
    auto& chestAnimation = layer.AddComponent<ChestProgressOpenAnimation>();
    chestAnimation.followObject = &layer;
    chestAnimation.centerPosition = centre;
    chestAnimation.chest = ChestTemplate();
    chestAnimation.key = KeyTemplate();
    chestAnimation.targetKeyObject = keyCounter;
    chestAnimation.celebrations = celebrations;
    auto& cupAnimation = layer.AddComponent<CupProgressOpenAnimation>();
    cupAnimation.followObject = &layer;
    cupAnimation.centerPosition = centre;
    cupAnimation.cup = CupTemplate();
    cupAnimation.key = KeyTemplate();
    cupAnimation.targetKeyObject = keyCounter;
    cupAnimation.celebrations = celebrations;
}

void BuildCasePanel(Node& canvas) {
    Node& panel = PlaceScreen(canvas, "CasePanel");
    Node& light = Place(panel, "CaseLight", kCaseButtonAt, {240, 240});
    AddImage(light, sprites::kLightRays, {1, 0.95f, 0.7f, 0.9f});
    light.SetActive(false);

    Node& button = Place(panel, "CaseButton", kCaseButtonAt, {150, 150});
    AddImage(button, sprites::kButtonRoundNormal, Color::White(), true);
    engine::Image& restingCase =
        AddImage(Place(button, "Icon", {0, 4}, {96, 96}), sprites::kIconChestClosed);
    auto& label = AddText(Place(button, "KeyNumber", {0, -92}, {260, 44}), "Keys: 0/0", 34);
    auto& caseButton = button.AddComponent<CaseButton>();
    caseButton.lightBack = &light;
    caseButton.keyNumber = &label;

    // Beside the panel, not in it: the opening's dim is stacked with the dialogs, over the button.
    Node& opener = PlaceScreen(canvas, "OpenCase");
    auto& handler = opener.AddComponent<OpenCaseHandler>();
    handler.caseStartPosition = &button;
    handler.restingCase = &restingCase;
    handler.centerPosition = {0, 100, 0};
    handler.dim = DimTemplate();
    handler.chest = CaseTemplate();
    handler.rotateObject = RotateLabelTemplate();
    caseButton.openCaseHandler = &handler;
}

}  // namespace tenfold::content
