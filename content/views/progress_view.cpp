/*
 * Assembles two separate node trees, the progress layer and the case button with its opening, and
 * hands their nodes to the economy components as plain pointers. Apart from the prefab recipes,
 * nothing here runs after the build. Everything on the progress layer is placed relative to it, so
 * canvas heights have kProgressBarY taken off first. The chest and cup animations share one key
 * target and one celebration queue; they get prefabs to copy, while the marks on the bar are fixed
 * nodes built from the same pair of looks.
 */
#include "content/views/progress_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/case_opening_view.h"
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
#include "engine/slider.h"
#include "engine/text.h"
#include "session/celebration_queue.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// The bar spans the chest marks' thirds: Chest1 at -182.5 and Chest2 at 102 in the layer.
constexpr float kBarLeft = -467.0f;
// A third is 284.5, so the chests fall at -467 + 284.5 = -182.5 and -467 + 569 = 102, and the bar
// ends at 386.5, just left of the cup. The chest positions are written out as numbers in
// BuildProgressArea, so a change to the bar's left end or width means changing them too.
constexpr float kBarWidth = 853.5f;
constexpr Vec2 kMarkSize{64, 64};
// The key counter's usual place on the canvas, for a bar built without one.
constexpr Vec2 kKeyCounterAt{230, 860};
// The in-game case button, opposite the rotate button.
constexpr Vec2 kCaseButtonAt{400, -830};

// A closed and an open look, one shown at a time.
std::pair<engine::Image*, engine::Image*> AddLooks(Node& mark, std::string_view closedName,
                                                   std::string_view closed, Color closedColor,
                                                   std::string_view openName, std::string_view open,
                                                   Vec2 size) {
    // Only the closed look takes a tint. That lets one sprite serve for both states, as the cup
    // does: darkened while closed, in its own colours once open.
    auto& shut =
        KeepAspect(PlaceImage(mark, std::string(closedName), closed, {0, 0}, size, closedColor));
    auto& opened = KeepAspect(PlaceImage(mark, std::string(openName), open, {0, 0}, size));
    opened.GetNode().SetActive(false);
    // The closed look comes first, and callers unpack the pair in that order; swapping the two
    // would compile and show the states reversed.
    return {&shut, &opened};
}

// The pair from AddLooks is dropped here, since the images belong to a copy made later. The looks
// of a copy have to be found by their child names, so renaming them can break whoever looks them
// up. The rays are placed first to lie behind the chest.
engine::Prefab ChestTemplate() {
    return {"ChestCopy", [](Node& root) {
                root.transform.size = {90, 90};
                KeepAspect(PlaceImage(root, "LightBack", sprites::kLightRays, {0, 0}, {220, 220},
                                      palette::kRays));
                AddLooks(root, "ChestNotOpen", sprites::kIconChestClosed, palette::kWhite,
                         "ChestOpened", sprites::kIconChestOpen, {90, 90});
            }};
}

engine::Prefab CupTemplate() {
    return {"CupCopy", [](Node& root) {
                root.transform.size = {90, 90};
                KeepAspect(PlaceImage(root, "LightBack", sprites::kLightRays, {0, 0}, {220, 220},
                                      palette::kRays));
                AddLooks(root, "CupNotAchieve", sprites::kIconCup, palette::kCupDark, "CupAchieved",
                         sprites::kIconCup, {90, 90});
                // The cup lands three times its size and the words overshoot by a third more
                // as they pop: sized so that even then they stay inside the window.
                PlaceText(root, "LevelComplete", "", {0, -68}, {240, 34}, text_size::kLevelComplete,
                          palette::kGold);
            }};
}

engine::Prefab KeyTemplate() {
    return {"KeyCopy", [](Node& root) {
                root.transform.size = {40, 40};
                KeepAspect(AddImage(root, sprites::kIconKey));
            }};
}

// Builds a lasting mark on the bar, not a reward copy. ChestHandler sits on the mark's own node
// and gets both looks, so the caller needs to keep nothing but the node.
Node& BuildMark(Node& layer, std::string name, Vec2 at) {
    Node& mark = Place(layer, std::move(name), at, kMarkSize);
    auto& chest = mark.AddComponent<ChestHandler>();
    auto [shut, opened] = AddLooks(mark, "ChestNotOpen", sprites::kIconChestClosed, palette::kWhite,
                                   "ChestOpened", sprites::kIconChestOpen, kMarkSize);
    chest.chestNotOpen = shut;
    chest.chestOpened = opened;
    return mark;
}

}  // namespace

void BuildProgressArea(Node& canvas, Node* keyCounter, CelebrationQueue* celebrations) {
    Node& layer = Place(canvas, "Progress", {0, kProgressBarY}, {1080, 120});

    // Nodes are placed by their centre, so the left end is turned into one: -467 + 426.75 =
    // -40.25.
    Node& bar = Place(layer, "ProgressBar", {kBarLeft + kBarWidth / 2, 0}, {kBarWidth, 26});
    PlaceImage(bar, "Back", sprites::kBarBack, {0, 0}, {kBarWidth, 26});
    // Has no size of its own; it is handed to the slider below as the rect that shows the value.
    Node& fill = Place(bar, "Fill", {0, 0}, {0, 0});
    AddImage(fill, sprites::kBarFill);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &fill;
    auto& controller = bar.AddComponent<ProgressController>();

    controller.chest1 = &BuildMark(layer, "Chest1", {-182.5f, 0});
    controller.chest2 = &BuildMark(layer, "Chest2", {102, 0});
    Node& cup = Place(layer, "Cup", {436.2f, 6}, kMarkSize);
    auto& cupHandler = cup.AddComponent<CupHandler>();
    auto [dark, gold] = AddLooks(cup, "CupNotAchieve", sprites::kIconCup, palette::kCupDark,
                                 "CupAchieved", sprites::kIconCup, kMarkSize);
    cupHandler.cupNotAcheive = dark;
    cupHandler.cupAcheived = gold;
    controller.cup = &cup;

    // The target becomes a child of the layer, which sits at height 630, so the canvas height 860
    // becomes 860 - 630 = 230. The board's middle below is converted the same way: 100 - 630 =
    // -530.
    if (!keyCounter)
        keyCounter = &Place(layer, "KeyTarget", {kKeyCounterAt.x, kKeyCounterAt.y - kProgressBarY},
                            {10, 10});
    // The rewards land over the middle of the board.
    const engine::Vec3 centre{0, 100 - kProgressBarY, 0};
    // Built alone, the bar still shows its own rewards one after another.
    if (!celebrations) celebrations = &layer.AddComponent<CelebrationQueue>();
    // Both animations must get the same queue, or a chest reward and a cup reward could play over
    // each other.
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

// Builds the button first and its opening second, because the opening needs the button and its
// resting chest image, and the button needs the finished handler. The two are siblings under the
// canvas, linked by pointers alone.
void BuildCasePanel(Node& canvas) {
    Node& panel = PlaceScreen(canvas, "CasePanel");
    // Placed before the button at the same point and wider than it, 240 against 150, so the rays
    // show around its edge. Starts hidden; CaseButton holds the pointer to it.
    Node& light = Place(panel, "CaseLight", kCaseButtonAt, {240, 240});
    KeepAspect(AddImage(light, sprites::kLightRays, palette::kRays));
    light.SetActive(false);

    Node& button = Place(panel, "CaseButton", kCaseButtonAt, {150, 150});
    KeepAspect(AddHitImage(button, sprites::kButtonRoundNormal));
    engine::Image& restingCase =
        KeepAspect(PlaceImage(button, "Icon", sprites::kIconChestClosed, {0, 4}, {96, 96}));
    auto& label =
        PlaceText(button, "KeyNumber", "Keys: 0/0", {0, -92}, {260, 44}, text_size::kHint);
    auto& caseButton = button.AddComponent<CaseButton>();
    caseButton.lightBack = &light;
    caseButton.keyNumber = &label;

    // Beside the panel, not in it: the opening's dim is stacked with the dialogs, over the button.
    Node& opener = PlaceScreen(canvas, "OpenCase");
    auto& handler = opener.AddComponent<OpenCaseHandler>();
    // This position is in canvas terms: the opener fills the canvas, so the board's middle stays
    // at 100 with no shift, unlike in the progress layer.
    SetUpCaseOpening(handler, button, restingCase, {0, 100, 0});
    caseButton.openCaseHandler = &handler;
}

}  // namespace tenfold::content
