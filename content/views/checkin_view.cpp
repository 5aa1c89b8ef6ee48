/*
 * Builds the daily check-in as one node tree and hands its parts to a CheckinManager by pointer.
 * The manager comes first because the tiles read their places from it and the button handlers
 * capture it. The open button stays directly under the root, while the panel, key counter and hand
 * live in a dialog that starts inactive. Each tile holds four overlaid state looks, and its block
 * gets pointers to them for switching.
 */
#include "content/views/checkin_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/keys_view.h"
#include "content/views/view_building.h"
#include "economy/checkin_block.h"
#include "economy/checkin_listener.h"
#include "engine/image.h"
#include "engine/text.h"
#include "ui/common_button.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Vec2 kTileSize{200, 250};
// The width equals two normal tiles plus 20 units: 200 + 200 + 20.
constexpr Vec2 kWideTileSize{420, 250};
// The popup is 1260 high and centred, so its top is at 630 and this point lies clear above it.
constexpr Vec2 kKeyCounterAt{0, 790};

// Round, with the icon kept in its proportions.
CommonButton& PlaceRoundButton(Node& parent, std::string name, Vec2 at, float size,
                               std::string_view icon) {
    return PlaceCommonButton(parent, std::move(name), at, {size, size}, sprites::kButtonRoundNormal,
                             sprites::kButtonRoundPressed, {icon, 0.55f, true});
}

// Holds views and a bare pointer without owning the text, so the strings must outlive the call
// that uses them.
struct TileLook {
    const char* name;
    std::string_view background;
    std::string_view icon;
    Color ink;
};

// One state object of a tile: its background, icon and keys label.
engine::Text& AddTileLook(Node& tile, int day, const TileLook& look, Color tint = palette::kWhite) {
    const Vec2 size = tile.transform.size;
    Node& node = Place(tile, look.name, {0, 0}, size);
    AddHitImage(node, look.background, tint);
    PlaceImage(node, "Icon", look.icon, {0, 6}, {100, 100}).preserveAspect = true;
    engine::Text& keys =
        PlaceText(node, "Keys", "", {0, -82}, {size.x - 20, 50}, text_size::kSmallLabel, look.ink);
    PlaceText(node, "Day", "DAY " + std::to_string(day), {0, 88}, {180, 50}, text_size::kLabel,
              look.ink);
    node.SetActive(false);
    return keys;
}

void AddTile(Node& popup, CheckinManager& manager, int day) {
    // Days count from 1 and the list from 0, so day 7 reads entry 6; the list must already hold
    // seven entries. Taking the tile's place from the hand's list keeps the two aligned.
    const engine::Vec3 at = manager.listHandPosition[static_cast<std::size_t>(day - 1)];
    Node& node = Place(popup, "Day" + std::to_string(day), {at.x, at.y},
                       day == 7 ? kWideTileSize : kTileSize);
    auto& block = node.AddComponent<CheckinBlock>();
    block.index = day;

    block.comingKeys =
        &AddTileLook(node, day, {"Coming", sprites::kPanel, sprites::kIconKey, palette::kInk},
                     palette::kComingTint);
    // Relies on the label being a direct child of its look; a node put between them would make
    // this pointer switch the wrong object.
    block.coming = block.comingKeys->GetNode().Parent();
    block.missingKeys = &AddTileLook(
        node, day, {"Missing", sprites::kButtonDisabled, sprites::kIconClose, palette::kFadedInk});
    block.missing = block.missingKeys->GetNode().Parent();
    block.completeKeys = &AddTileLook(
        node, day, {"Complete", sprites::kButtonBlueNormal, sprites::kIconStar, palette::kWhite});
    block.complete = block.completeKeys->GetNode().Parent();
    block.availableKeys = &AddTileLook(
        node, day, {"Available", sprites::kButtonNormal, sprites::kIconKey, palette::kWhite});
    block.available = block.availableKeys->GetNode().Parent();
    // All four looks were built hidden, so exactly one shows until the block's state is applied.
    block.coming->SetActive(true);

    // `day` is captured by value because the building loop moves on, while the manager is captured
    // by reference and must outlive the tile.
    block.onClick.push_back([&manager, day] { manager.OnCheckIn(day); });
}

}  // namespace

CheckinManager& BuildCheckin(Node& canvas) {
    Node& root = PlaceScreen(canvas, "Checkin");
    auto& manager = root.AddComponent<CheckinManager>();

    CommonButton& open =
        PlaceRoundButton(root, "CheckinButton", {-420, 840}, 130, sprites::kIconStar);
    open.onClick.push_back([&manager] { manager.OnShowCheckinPopup(); });
    auto& listener = open.GetNode().AddComponent<CheckinListener>();
    Node& dot = Place(open.GetNode(), "RedDot", {46, 46}, {44, 44});
    AddImage(dot, sprites::kButtonRoundDisabled, palette::kAlertRed);
    // The dot starts hidden, and the listener gets the pointer it needs to show it.
    dot.SetActive(false);
    listener.redDot = &dot;

    // The dim layer catches every press behind the popup.
    Node& dialog = PlaceDim(root, "CheckinDialog");
    manager.checkinPopup = &dialog;

    Node& popup = Place(dialog, "CheckinPopup", {0, 0}, {780, 1260});
    AddHitImage(popup, sprites::kPanel);
    // At this scale the 780-unit panel is only 7.8 units wide, so it has to be enlarged when
    // shown. Everything placed under it shrinks along with it.
    popup.transform.localScale = {0.01f, 0.01f, 0.01f};
    manager.popupPanel = &popup;
    PlaceText(popup, "Title", "DAILY REWARDS", {0, 545}, {720, 100}, text_size::kLargeLabel,
              palette::kInk);

    for (int day = 1; day <= 7; ++day) AddTile(popup, manager, day);

    PlaceText(popup, "CountDownCaption", "NEXT DAY IN", {0, -440}, {500, 60}, text_size::kCaption,
              palette::kFadedInk);
    manager.textCountDown =
        &PlaceText(popup, "CountDown", "", {0, -515}, {500, 90}, text_size::kTitle, palette::kInk);

    // The keys a claim pays rise into a counter above the popup, so the gain is seen.
    BuildKeyCounter(dialog, kKeyCounterAt);
    // Counter and gain hang from the dialog instead of the popup, so the popup's scale leaves them
    // alone, and they share one position so that they meet.
    BuildKeyGain(dialog, kKeyCounterAt);

    // Centred near the corner, the button spans 290 to 400 across and 545 to 655 up, slightly
    // overhanging the panel's edges at 390 and 630.
    CommonButton& close =
        PlaceRoundButton(popup, "CloseButton", {345, 600}, 110, sprites::kIconClose);
    close.onClick.push_back([&manager] { manager.OnHideCheckinPopup(); });

    // The hand's node sits on the tile's centre; its picture points at it from below right.
    Node& hand = Place(popup, "Hand", {0, 0}, {10, 10});
    PlaceImage(hand, "Picture", sprites::kIconHand, {95, -100}, {130, 130}).preserveAspect = true;
    // Added after the tiles so that it draws over them, and hidden until it is needed.
    hand.SetActive(false);
    manager.hand = &hand;

    // Hides the panel, counter and hand in one step; the open button is outside the dialog and
    // remains usable.
    dialog.SetActive(false);
    return manager;
}

}  // namespace tenfold::content
