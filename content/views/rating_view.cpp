/*
 * Builds the two rating popups and ties each button, star and reason row to a method of one
 * RatingManager. The manager is created before the controls because their click handlers capture
 * it by reference, and it sits on the root above them. As the popups are built, the manager's
 * fields are filled with pointers to the nodes, images and text it works on. The dim is placed
 * first so that both popups lie over it, and all three are switched off, which leaves just the
 * root active.
 */
#include "content/views/rating_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "engine/image.h"
#include "engine/text.h"
#include "session/revive_click.h"
#include "ui/common_button.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {
namespace {

using engine::Node;
using engine::Vec2;

using Action = void (RatingManager::*)();

// The action is a pointer to a member function, called on the captured manager at each click. The
// label gets nine tenths of the button in both directions, so a 560 by 130 button leaves 504 by
// 117 for its text.
void AddButton(Node& popup, std::string name, std::string label, Vec2 at, Vec2 size,
               std::string_view normal, std::string_view pressed, RatingManager& manager,
               Action action) {
    CommonButton& button = PlaceCommonButton(popup, std::move(name), at, size, normal, pressed);
    PlaceButtonLabel(button.GetNode(), std::move(label), size * 0.9f, text_size::kButton);
    button.onClick.push_back([&manager, action] { (manager.*action)(); });
}

// A tappable area whose tap runs one handler; its images are drawn on top.
Node& AddTapArea(Node& parent, std::string name, Vec2 at, Vec2 size, RatingManager& manager,
                 Action action) {
    // The hit image is fully transparent and is there to receive the tap over the whole area, gaps
    // in the artwork included. Callers add the visible images as children of the returned node.
    Node& node = Place(parent, std::move(name), at, size);
    AddHitImage(node, sprites::kWhite, palette::WithAlpha(palette::kWhite, 0));
    node.AddComponent<ReviveClick>().onClick.push_back([&manager, action] { (manager.*action)(); });
    return node;
}

// The three tables run in parallel: entry i of each belongs to star i + 1. They hold the addresses
// of the manager's fields, so the loop can fill ten separately named members. A new star needs an
// entry in all three and a higher loop limit.
void BuildStars(Node& popup, RatingManager& manager) {
    constexpr Action kClicks[] = {&RatingManager::OnStar1Click, &RatingManager::OnStar2Click,
                                  &RatingManager::OnStar3Click, &RatingManager::OnStar4Click,
                                  &RatingManager::OnStar5Click};
    engine::Image** fills[] = {&manager.star1Fill, &manager.star2Fill, &manager.star3Fill,
                               &manager.star4Fill, &manager.star5Fill};
    engine::Image** noFills[] = {&manager.star1NoFill, &manager.star2NoFill, &manager.star3NoFill,
                                 &manager.star4NoFill, &manager.star5NoFill};
    for (int i = 0; i < 5; ++i) {
        std::string name = "Star";
        // Gives "Star1" to "Star5". Adding to a character works for single digits only.
        name.push_back(static_cast<char>('1' + i));
        // The centres run from -300 to 300 in steps of 150. Each area is 130 wide, so neighbours
        // stay 20 apart and a tap can't hit two stars.
        Node& star =
            AddTapArea(popup, std::move(name), {-300.0f + 150.0f * static_cast<float>(i), 20},
                       {130, 130}, manager, kClicks[i]);
        // Neither image is hidden here, and the full star is placed over the empty one, so all
        // five look filled until the manager sets them.
        const auto idx = static_cast<std::size_t>(i);
        *noFills[idx] = &PlaceImage(star, "NoFill", sprites::kIconStarEmpty, {0, 0}, {120, 120});
        *fills[idx] = &PlaceImage(star, "Fill", sprites::kIconStar, {0, 0}, {120, 120});
    }
}

void BuildRatingPopup(Node& root, RatingManager& manager) {
    Node& popup = Place(root, "RatingPopup", {0, 0}, {860, 960});
    AddHitImage(popup, sprites::kPanel);
    PlaceText(popup, "Title", "ENJOYING TENFOLD?", {0, 380}, {720, 110}, text_size::kLongTitle,
              palette::kInk);
    PlaceText(popup, "Message", "Rate the game and get", {0, 270}, {780, 70}, text_size::kBody,
              palette::kInk);
    PlaceImage(popup, "KeyIcon", sprites::kIconKey, {-110, 170}, {90, 90});
    // The manager keeps this text, so the amount written here is just what stands until it is
    // changed.
    manager.keyNumber = &PlaceText(popup, "KeyNumber", "10 keys", {60, 170}, {300, 90},
                                   text_size::kCounter, palette::kDialogGold);
    BuildStars(popup, manager);
    AddButton(popup, "ConfirmButton", "RATE", {0, -180}, {560, 130}, sprites::kButtonNormal,
              sprites::kButtonPressed, manager, &RatingManager::OnConfirmClick);
    AddButton(popup, "LaterButton", "LATER", {0, -340}, {420, 110}, sprites::kButtonBlueNormal,
              sprites::kButtonBluePressed, manager, &RatingManager::OnLaterClick);
    manager.ratingPopup = &popup;
    popup.SetActive(false);
}

// The last two parameters are references to the manager's own pointers, so the images made here
// land directly in its fields. Mind their order: checked comes before unchecked.
void AddReason(Node& popup, std::string name, std::string label, float y, RatingManager& manager,
               Action action, engine::Image*& checked, engine::Image*& unchecked) {
    Node& row = AddTapArea(popup, std::move(name), {0, y}, {700, 120}, manager, action);
    Node& box = Place(row, "Box", {-290, 0}, {90, 90});
    unchecked = &PlaceImage(box, "UnCheck", sprites::kWhite, {0, 0}, {90, 90}, palette::kBoxGrey);
    Node& tick = Place(box, "Checked", {0, 0}, {90, 90});
    // The image handed out is the one on the tick node itself, and the star mark is a child of
    // that node. Switching the node on or off therefore takes the mark along.
    checked = &AddImage(tick, sprites::kButtonRoundNormal);
    PlaceImage(tick, "Mark", sprites::kIconStar, {0, 0}, {56, 56});
    // A row starts unticked. The tick is as large as the grey square and is placed after it, so it
    // lies over the square when shown.
    tick.SetActive(false);
    // The text area starts at 60 - 280 = -220 and the box ends at -290 + 45 = -245. Left alignment
    // keeps labels of different lengths the same 25 from the box.
    AddText(Place(row, "Text", {60, 0}, {560, 90}), std::move(label), text_size::kSmallButton,
            palette::kInk, engine::TextAlign::MiddleLeft);
}

void BuildReasonPopup(Node& root, RatingManager& manager) {
    Node& popup = Place(root, "RatingReasonPopup", {0, 0}, {860, 1000});
    AddHitImage(popup, sprites::kPanel);
    PlaceText(popup, "Title", "WHAT WENT WRONG?", {0, 400}, {720, 110}, text_size::kCounter,
              palette::kInk);
    PlaceText(popup, "Message", "Tell us so we can do better", {0, 300}, {780, 70},
              text_size::kNote, palette::kInk);
    // Rows are 120 high and 150 apart, at 190, 40 and -110, which leaves 30 between them.
    AddReason(popup, "BadExperience", "Bad experience", 190, manager,
              &RatingManager::OnBadExperienceClick, manager.badExperienceChecked,
              manager.badExperienceUnCheck);
    AddReason(popup, "TooManyAds", "Too many ads", 40, manager, &RatingManager::OnTooManyAdsClick,
              manager.tooManyAdsChecked, manager.tooManyAdsUnCheck);
    AddReason(popup, "TooManyBugs", "Too many bugs", -110, manager,
              &RatingManager::OnTooManyBugsClick, manager.tooManyBugsChecked,
              manager.tooManyBugsUnCheck);
    AddButton(popup, "ReasonConfirmButton", "SEND", {0, -270}, {560, 130}, sprites::kButtonNormal,
              sprites::kButtonPressed, manager, &RatingManager::OnReasonConfirmClick);
    AddButton(popup, "ReasonLaterButton", "LATER", {0, -425}, {420, 110},
              sprites::kButtonBlueNormal, sprites::kButtonBluePressed, manager,
              &RatingManager::OnReasonLaterClick);
    manager.ratingReasonPopup = &popup;
    popup.SetActive(false);
}

}  // namespace

RatingManager& BuildRatingView(Node& parent) {
    // Always active: the review flow's routine must outlive the popups it hides.
    Node& root = PlaceScreen(parent, "Rating");
    auto& manager = root.AddComponent<RatingManager>();
    // The dim layer catches every press behind the popups.
    Node& dim = PlaceDim(root, "DimBackground");
    manager.dimBackground = &dim;
    dim.SetActive(false);
    BuildRatingPopup(root, manager);
    BuildReasonPopup(root, manager);
    return manager;
}

}  // namespace tenfold::content
