#include "content/views/checkin_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/dialog_building.h"
#include "content/views/keys_view.h"
#include "economy/checkin_block.h"
#include "economy/checkin_listener.h"
#include "engine/image.h"
#include "engine/text.h"
#include "ui/common_button.h"

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kInk{0.22f, 0.25f, 0.4f, 1};
constexpr Color kFaded{0.36f, 0.39f, 0.48f, 1};
constexpr Color kRed{0.93f, 0.2f, 0.22f, 1};
constexpr Color kComingTint{0.82f, 0.88f, 1, 1};
constexpr Vec2 kTileSize{200, 250};
constexpr Vec2 kWideTileSize{420, 250};
constexpr Vec2 kKeyCounterAt{0, 790};

engine::Image& AddLook(Node& button, std::string name, std::string_view background,
                       std::string_view icon, bool shown) {
    const Vec2 size = button.transform.size;
    Node& look = Place(button, std::move(name), {0, 0}, size);
    engine::Image& image = AddImage(look, background, true);
    if (!icon.empty()) {
        auto& glyph = AddImage(Place(look, "Icon", {0, 0}, size * 0.55f), icon, false);
        glyph.preserveAspect = true;
    }
    look.SetActive(shown);
    return image;
}

CommonButton& AddRoundButton(Node& parent, std::string name, Vec2 at, float size,
                             std::string_view icon) {
    Node& node = Place(parent, std::move(name), at, {size, size});
    auto& button = node.AddComponent<CommonButton>();
    button.normalImage = &AddLook(node, "Normal", sprites::kButtonRoundNormal, icon, true);
    button.clickedImage = &AddLook(node, "Clicked", sprites::kButtonRoundPressed, icon, false);
    return button;
}

struct TileLook {
    const char* name;
    std::string_view background;
    std::string_view icon;
    Color ink;
};

// One state object of a tile: its background, icon and keys label.
engine::Text& AddTileLook(Node& tile, int day, const TileLook& look, Color tint = Color::White()) {
    const Vec2 size = tile.transform.size;
    Node& node = Place(tile, look.name, {0, 0}, size);
    AddImage(node, look.background, true, tint);
    auto& icon = AddImage(Place(node, "Icon", {0, 6}, {100, 100}), look.icon, false);
    icon.preserveAspect = true;
    engine::Text& keys = AddText(node, "Keys", "", {0, -82}, {size.x - 20, 50}, 36, look.ink);
    AddText(node, "Day", "DAY " + std::to_string(day), {0, 88}, {180, 50}, 38, look.ink);
    node.SetActive(false);
    return keys;
}

void AddTile(Node& popup, CheckinManager& manager, int day) {
    const engine::Vec3 at = manager.listHandPosition[static_cast<std::size_t>(day - 1)];
    Node& node = Place(popup, "Day" + std::to_string(day), {at.x, at.y},
                       day == 7 ? kWideTileSize : kTileSize);
    auto& block = node.AddComponent<CheckinBlock>();
    block.index = day;

    const Color white = Color::White();
    block.comingKeys =
        &AddTileLook(node, day, {"Coming", sprites::kPanel, sprites::kIconKey, kInk}, kComingTint);
    block.coming = block.comingKeys->GetNode().Parent();
    block.missingKeys =
        &AddTileLook(node, day, {"Missing", sprites::kButtonDisabled, sprites::kIconClose, kFaded});
    block.missing = block.missingKeys->GetNode().Parent();
    block.completeKeys = &AddTileLook(
        node, day, {"Complete", sprites::kButtonBlueNormal, sprites::kIconStar, white});
    block.complete = block.completeKeys->GetNode().Parent();
    block.availableKeys =
        &AddTileLook(node, day, {"Available", sprites::kButtonNormal, sprites::kIconKey, white});
    block.available = block.availableKeys->GetNode().Parent();
    block.coming->SetActive(true);

    block.onClick.push_back([&manager, day] { manager.OnCheckIn(day); });
}

}  // namespace

CheckinManager& BuildCheckin(Node& canvas) {
    Node& root = PlaceScreen(canvas, "Checkin");
    auto& manager = root.AddComponent<CheckinManager>();

    CommonButton& open =
        AddRoundButton(root, "CheckinButton", {-420, 840}, 130, sprites::kIconStar);
    open.onClick.push_back([&manager] { manager.OnShowCheckinPopup(); });
    auto& listener = open.GetNode().AddComponent<CheckinListener>();
    Node& dot = Place(open.GetNode(), "RedDot", {46, 46}, {44, 44});
    AddImage(dot, sprites::kButtonRoundDisabled, false, kRed);
    dot.SetActive(false);
    listener.redDot = &dot;

    // The dim layer catches every press behind the popup.
    Node& dialog = PlaceScreen(root, "CheckinDialog");
    AddImage(dialog, sprites::kDim, true);
    manager.checkinPopup = &dialog;

    Node& popup = Place(dialog, "CheckinPopup", {0, 0}, {780, 1260});
    AddImage(popup, sprites::kPanel, true);
    popup.transform.localScale = {0.01f, 0.01f, 0.01f};
    manager.popupPanel = &popup;
    AddText(popup, "Title", "DAILY REWARDS", {0, 545}, {720, 100}, 56, kInk);

    for (int day = 1; day <= 7; ++day) AddTile(popup, manager, day);

    AddText(popup, "CountDownCaption", "NEXT DAY IN", {0, -440}, {500, 60}, 40, kFaded);
    manager.textCountDown = &AddText(popup, "CountDown", "", {0, -515}, {500, 90}, 72, kInk);

    // The keys a claim pays rise into a counter above the popup, so the gain is seen.
    BuildKeyCounter(dialog, kKeyCounterAt);
    BuildKeyGain(dialog, kKeyCounterAt);

    CommonButton& close =
        AddRoundButton(popup, "CloseButton", {345, 600}, 110, sprites::kIconClose);
    close.onClick.push_back([&manager] { manager.OnHideCheckinPopup(); });

    // The hand's node sits on the tile's centre; its picture points at it from below right.
    Node& hand = Place(popup, "Hand", {0, 0}, {10, 10});
    auto& picture =
        AddImage(Place(hand, "Picture", {95, -100}, {130, 130}), sprites::kIconHand, false);
    picture.preserveAspect = true;
    hand.SetActive(false);
    manager.hand = &hand;

    dialog.SetActive(false);
    return manager;
}

}  // namespace tenfold::content
