#include "content/views/tutorial_view.h"

#include <string>

#include "content/art/sprite_names.h"
#include "content/views/game_board.h"
#include "engine/image.h"
#include "engine/text.h"

namespace tenfold::content {
namespace {

constexpr engine::Vec2 kHandSize{180, 180};
// The fingertip of the hand sprite, so the hand points at the position it is given.
constexpr engine::Vec2 kFingertip{56.0f / 128, 1 - 5.0f / 128};
constexpr engine::Vec2 kBannerSize{760, 220};

}  // namespace

TutorialController& BuildTutorialView(engine::Node& parent) {
    engine::Node& root = parent.AddChild("Tutorial");
    root.transform.size = {1080, 1920};
    auto& controller = root.AddComponent<TutorialController>();

    engine::Node& banner = root.AddChild("LetsStart");
    banner.transform.localPosition = {kBoardCentre.x, kBoardCentre.y, 0};
    banner.transform.size = kBannerSize;
    auto& panel = banner.AddComponent<engine::Image>();
    panel.sprite = std::string(sprites::kPanel);
    panel.color = {1.0f, 0.72f, 0.25f, 1};
    panel.raycastTarget = false;
    engine::Node& label = banner.AddChild("Text");
    // Inside the panel's rounded rim, with room on both sides.
    label.transform.size = {kBannerSize.x - 140, kBannerSize.y - 50};
    auto& text = label.AddComponent<engine::Text>();
    text.text = "Let's start!";
    text.fontSize = 110;
    text.bold = true;
    // Faded in by the banner's pop-in.
    text.color = {1, 1, 1, 0};
    banner.SetActive(false);

    engine::Node& hand = root.AddChild("Hand");
    hand.transform.size = kHandSize;
    hand.transform.pivot = kFingertip;
    auto& image = hand.AddComponent<engine::Image>();
    image.sprite = std::string(sprites::kIconHand);
    // The hand points at pieces; it must not take their presses.
    image.raycastTarget = false;
    hand.SetActive(false);

    // One short line under the board saying what to do, shown with the hand.
    engine::Node& line = root.AddChild("Instruction");
    line.transform.localPosition = {0, kBoardCentre.y - 575, 0};
    line.transform.size = {960, 90};
    auto& words = line.AddComponent<engine::Text>();
    words.fontSize = 50;
    words.bold = true;
    line.SetActive(false);
    controller.instruction = &words;

    controller.letsStart = &banner;
    controller.hand = &hand;
    return controller;
}

}  // namespace tenfold::content
