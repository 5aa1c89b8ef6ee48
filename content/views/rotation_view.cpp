/*
 * Builds the rotate button with its looks and count, the floating "-1", the icons over the pieces,
 * and the button that opens the offer of more rotations. RotateHandler is the centre: it gets the
 * looks and the count text, and, when a tray with a ShapeStorage is found, the storage and the
 * icons as well. The tray is looked up by name during the build, so it must already exist under
 * the parent. The offer popup has its own controller, which the opening button calls directly.
 */
#include "content/views/rotation_view.h"

#include <string>
#include <string_view>
#include <utility>

#include "board/shape_storage.h"
#include "content/art/sprite_names.h"
#include "content/views/game_board.h"
#include "content/views/video_request_view.h"
#include "content/views/view_building.h"
#include "economy/more_rotate_controller.h"
#include "economy/rotate_handler.h"
#include "economy/rotate_remove_key.h"
#include "economy/shape_rotate_icon.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Vec2 kButtonSize{150, 150};
constexpr Vec2 kIconSize{76, 76};
// Over a resting piece's top edge, clear of the board.
constexpr float kRotateIconLift = 125;
// A round button in one look with the rotation glyph.
Node& ButtonLook(Node& button, std::string name, std::string_view sprite, bool visible,
                 Color glyph = palette::kWhite) {
    // The three looks are stacked at the same place and size, so exactly one should be visible at
    // a time. The build starts with the normal one.
    Node& look = Place(button, std::move(name), {0, 0}, kButtonSize);
    AddImage(look, sprite);
    PlaceImage(look, "Icon", sprites::kIconRotation, {0, 4}, {84, 84}, glyph);
    look.SetActive(visible);
    return look;
}

// Fills two lists that run in parallel: icon i belongs to shape i. The first three places are the
// tray slots and the fourth is the hold frame, so the storage's list must keep that order.
void BuildIcons(Node& tray, ShapeStorage& storage, ShapeRotateIcon& icons) {
    const float xs[4] = {kTraySlotX[0], kTraySlotX[1], kTraySlotX[2], kHoldFrameX};
    for (std::size_t i = 0; i < 4; ++i) {
        Node& icon =
            Place(tray, "RotateIcon" + std::to_string(i + 1), {xs[i], kRotateIconLift}, kIconSize);
        AddImage(icon, sprites::kIconRotation);
        icon.SetActive(false);
        icons.shapeRotateIcons.push_back(&icon);
        // A short list still gives four entries: with three shapes stored, the fourth icon is
        // paired with null. This keeps the indexes of both lists in step.
        icons.shapes.push_back(i < storage.shapeList.size() ? storage.shapeList[i] : nullptr);
    }
}

// The root has no size and sits at the centre, serving as an anchor for the popup and as the node
// that holds the controller.
MoreRotateController& BuildMoreRotate(Node& parent) {
    Node& root = Place(parent, "MoreRotate", {0, 0}, {0, 0});
    auto& controller = root.AddComponent<MoreRotateController>();
    BuildVideoOfferPopup(root, controller,
                         {"MORE ROTATIONS", text_size::kLongTitle, "RotateIcon",
                          sprites::kIconRotation, palette::kSky, "x2", 200});
    return controller;
}

}  // namespace

RotateHandler& BuildRotationView(Node& parent) {
    Node& area = Place(parent, "Rotation", {0, 0}, {0, 0});
    Node& button = Place(area, "RotateButton", {kRotateButtonX, kRotateButtonY}, kButtonSize);
    // The button's own touch area; the looks on top are not raycast targets.
    AddHitImage(button, sprites::kWhite, palette::kClear);
    auto& handler = button.AddComponent<RotateHandler>();
    handler.normalImage = &ButtonLook(button, "Normal", sprites::kButtonRoundNormal, true);
    // A warm glyph tells that rotate mode is on.
    handler.clickedImage =
        &ButtonLook(button, "Clicked", sprites::kButtonRoundPressed, false, palette::kModeOnGold);
    handler.disableImage = &ButtonLook(button, "Disable", sprites::kButtonRoundDisabled, false);
    Node& badge = Place(button, "Badge", {55, 55}, {64, 64});
    AddImage(badge, sprites::kWhite, palette::kBadgeRed);
    handler.numberOfRotation = &PlaceText(badge, "Count", "0", {0, 0}, {64, 64}, text_size::kBody);

    Node& floater =
        Place(area, "RotateRemoveKey", {kRotateButtonX, kRotateButtonY + 60}, {160, 90});
    // Starts transparent and fades in as it rises.
    AddText(floater, "-1", text_size::kTitle, palette::WithAlpha(palette::kSpendRed, 0));
    auto& removeKey = floater.AddComponent<RotateRemoveKey>();
    // Taken from the node, so the start follows if the floater is moved. The end is written
    // separately, 110 above it (170 - 60), and has to be changed by hand. Both are relative to the
    // area node.
    removeKey.firstPosition = floater.transform.localPosition;
    removeKey.lastPosition = {kRotateButtonX, kRotateButtonY + 170, 0};

    // With no tray, or a tray without storage, the button is still built, but no icons are made
    // and these two handler fields are left as they were.
    if (Node* tray = parent.FindDeep("Shapes")) {
        if (auto* storage = tray->GetComponent<ShapeStorage>()) {
            auto& icons = tray->AddComponent<ShapeRotateIcon>();
            BuildIcons(*tray, *storage, icons);
            handler.shapeStorage = storage;
            handler.shapeRotateIcon = &icons;
        }
    }

    // The popup is built under the canvas after the button so it draws over it.
    MoreRotateController& more = BuildMoreRotate(parent);
    // The popup has to come first because the click handler captures its controller by reference.
    // Although this button is made later, it goes into the area node, which precedes the popup
    // under the parent, so the popup still draws over it.
    Node& opener = PlaceTapButton(
        area, "MoreRotateButton", {kRotateButtonX + 150, kRotateButtonY - 40}, {72, 72},
        sprites::kButtonRoundNormal, [&more] { more.OnShowGetRotationBoard(); });
    PlaceText(opener, "Plus", "+", {0, 2}, {72, 72}, text_size::kCounter);
    return handler;
}

}  // namespace tenfold::content
