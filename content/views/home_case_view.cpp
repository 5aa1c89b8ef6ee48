/*
 * Builds the home screen's key bar, case button and case opening, then links their components in a
 * chain. The bar's progress handler points to the case button, and the button points to the
 * controller that runs the opening. Each link is set once its target exists, so the order of
 * construction matters.
 */
#include "content/views/home_case_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/case_opening_view.h"
#include "content/views/view_building.h"
#include "economy/home_case_button.h"
#include "economy/home_case_controller.h"
#include "economy/home_progress_handler.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Node;
using engine::Vec2;

// Measured from the middle of the panel, with the case 190 units below the bar.
constexpr float kBarY = 40;
constexpr Vec2 kBarSize{560, 34};
constexpr Vec2 kCaseAt{0, -150};

}  // namespace

void BuildHomeCasePanel(Node& canvas) {
    Node& panel = PlaceScreen(canvas, "HomeCase");

    // Shifted 20 to the right to make up for the key icon, which hangs over the left end. Bar and
    // icon together span -320 to 300, close to centred.
    Node& bar = Place(panel, "KeyProgress", {20, kBarY}, kBarSize);
    PlaceImage(bar, "Back", sprites::kBarBack, {0, 0}, kBarSize);
    // Placed with no size of its own and handed to the slider as its fillRect.
    Node& fill = Place(bar, "Fill", {0, 0}, {0, 0});
    AddImage(fill, sprites::kBarFill);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = &fill;
    PlaceImage(bar, "KeyIcon", sprites::kIconKey, {-kBarSize.x / 2 - 20, 0}, {80, 80});
    auto& keys = PlaceText(bar, "NumberKeys", "0/0", {0, 0}, {300, 40}, text_size::kBarLabel);
    auto& progress = bar.AddComponent<HomeProgressHandler>();
    progress.numberKeys = &keys;

    // A sibling built before the button, so the rays draw behind the case. The front glow is the
    // button's child instead: it draws over the case and goes wherever the button goes.
    Node& lightBack = Place(panel, "LightBack", kCaseAt, {360, 360});
    AddImage(lightBack, sprites::kLightRays, palette::kRays);
    lightBack.SetActive(false);
    Node& button = Place(panel, "HomeCaseButton", kCaseAt, {190, 190});
    engine::Image& restingCase = AddHitImage(button, sprites::kIconChestClosed);
    restingCase.preserveAspect = true;
    Node& lightFront = Place(button, "LightFront", {0, 0}, {230, 230});
    AddImage(lightFront, sprites::kGlow, palette::WithAlpha(palette::kWarmGlow, 0.45f));
    lightFront.SetActive(false);
    auto& caseButton = button.AddComponent<HomeCaseButton>();
    caseButton.lightBack = &lightBack;
    caseButton.lightFront = &lightFront;
    // Set here rather than beside the bar because the button did not exist yet.
    progress.homeCaseButton = &caseButton;

    // Beside the panel, not in it: the opening's dim is stacked with the dialogs, over the button.
    Node& opener = PlaceScreen(canvas, "OpenCase");
    auto& controller = opener.AddComponent<HomeCaseController>();
    SetUpCaseOpening(controller, button, restingCase, {0, 150, 0});
    caseButton.homeCaseController = &controller;
}

}  // namespace tenfold::content
