#include "content/views/tutorial_view.h"

#include <string>

#include "content/art/sprite_names.h"
#include "content/views/game_board.h"
#include "content/views/view_building.h"
#include "engine/image.h"
#include "engine/text.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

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

    engine::Node& banner = Place(root, "LetsStart", kBoardCentre, kBannerSize);
    AddImage(banner, sprites::kPanel, palette::kBannerAmber);
    // Inside the panel's rounded rim, with room on both sides; faded in by the banner's pop-in.
    PlaceText(banner, "Text", "Let's start!", {0, 0}, {kBannerSize.x - 140, kBannerSize.y - 50},
              text_size::kBanner, palette::WithAlpha(palette::kWhite, 0));
    banner.SetActive(false);

    engine::Node& hand = Place(root, "Hand", {0, 0}, kHandSize);
    hand.transform.pivot = kFingertip;
    // The hand points at pieces; it must not take their presses.
    AddImage(hand, sprites::kIconHand);
    hand.SetActive(false);

    // One short line under the board saying what to do, shown with the hand.
    engine::Node& line = Place(root, "Instruction", {0, kBoardCentre.y - 575}, {960, 90});
    controller.instruction = &AddText(line, "", text_size::kInstruction);
    line.SetActive(false);

    controller.letsStart = &banner;
    controller.hand = &hand;
    return controller;
}

}  // namespace tenfold::content
