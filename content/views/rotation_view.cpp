#include "content/views/rotation_view.h"

#include <string>
#include <string_view>
#include <utility>

#include "board/on_tap_object.h"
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

namespace tenfold::content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Vec2 kButtonSize{150, 150};
constexpr Vec2 kIconSize{76, 76};
// Over a resting piece's top edge, clear of the board.
constexpr float kRotateIconLift = 125;
constexpr Color kBadgeColor{0.95f, 0.3f, 0.35f, 1};
constexpr Color kModeOnGlyph{1.0f, 0.85f, 0.3f, 1};

engine::Image& AddImage(Node& node, std::string_view sprite, bool raycast = false,
                        Color color = Color::White()) {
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

// A round button in one look with the rotation glyph.
Node& ButtonLook(Node& button, std::string name, std::string_view sprite, bool visible,
                 Color glyph = Color::White()) {
    Node& look = Place(button, std::move(name), {0, 0}, kButtonSize);
    AddImage(look, sprite);
    AddImage(Place(look, "Icon", {0, 4}, {84, 84}), sprites::kIconRotation, false, glyph);
    look.SetActive(visible);
    return look;
}

void BuildIcons(Node& tray, ShapeStorage& storage, ShapeRotateIcon& icons) {
    const float xs[4] = {kTraySlotX[0], kTraySlotX[1], kTraySlotX[2], kHoldFrameX};
    for (std::size_t i = 0; i < 4; ++i) {
        Node& icon =
            Place(tray, "RotateIcon" + std::to_string(i + 1), {xs[i], kRotateIconLift}, kIconSize);
        AddImage(icon, sprites::kIconRotation);
        icon.SetActive(false);
        icons.shapeRotateIcons.push_back(&icon);
        icons.shapes.push_back(i < storage.shapeList.size() ? storage.shapeList[i] : nullptr);
    }
}

Node& TapButton(Node& parent, std::string name, Vec2 at, Vec2 size, std::string_view sprite,
                std::function<void()> action) {
    Node& button = Place(parent, std::move(name), at, size);
    AddImage(button, sprite, true);
    button.AddComponent<OnTapObject>().onTap.push_back(std::move(action));
    return button;
}

MoreRotateController& BuildMoreRotate(Node& parent) {
    Node& root = Place(parent, "MoreRotate", {0, 0}, {0, 0});
    auto& controller = root.AddComponent<MoreRotateController>();
    Node& dim = PlaceScreen(root, "DimBackground");
    AddImage(dim, sprites::kDim, true);
    dim.SetActive(false);
    Node& popup = Place(root, "GetRotationPopup", {0, 100}, {820, 640});
    AddImage(popup, sprites::kPanel, true);
    AddText(Place(popup, "Title", {0, 220}, {760, 100}), "MORE ROTATIONS", 68,
            {0.3f, 0.3f, 0.55f, 1});
    AddImage(Place(popup, "RotateIcon", {-80, 40}, {150, 150}), sprites::kIconRotation, false,
             {0.35f, 0.5f, 0.95f, 1});
    AddText(Place(popup, "Amount", {80, 40}, {200, 120}), "x2", 90, {0.3f, 0.3f, 0.55f, 1});
    Node& watch = TapButton(popup, "WatchButton", {0, -180}, {440, 130}, sprites::kButtonNormal,
                            [&controller] { controller.OnShowRewardedVideoAds(); });
    AddText(Place(watch, "Text", {0, 0}, {420, 120}), "WATCH VIDEO", 46);
    // Round like the other popups' close buttons: a bare white cross vanishes on the white panel.
    Node& close =
        TapButton(popup, "CloseButton", {370, 280}, {100, 100}, sprites::kButtonRoundNormal,
                  [&controller] { controller.OnHideGetRotationBoard(); });
    AddImage(Place(close, "Icon", {0, 0}, {55, 55}), sprites::kIconClose, false);
    popup.SetActive(false);
    const VideoRequestFrame request =
        BuildVideoRequestFrame(root, [&controller] { controller.OnShowRequestFailed(false); });
    controller.dimBackground = &dim;
    controller.getRotationPopup = &popup;
    controller.requestAdsFrame = request.frame;
    controller.requestAdsLoading = request.loading;
    controller.requestFailedPopup = request.failed;
    return controller;
}

}  // namespace

RotateHandler& BuildRotationView(Node& parent) {
    Node& area = Place(parent, "Rotation", {0, 0}, {0, 0});
    Node& button = Place(area, "RotateButton", {kRotateButtonX, kRotateButtonY}, kButtonSize);
    // The button's own touch area; the looks on top are not raycast targets.
    AddImage(button, sprites::kWhite, true, Color::Clear());
    auto& handler = button.AddComponent<RotateHandler>();
    handler.normalImage = &ButtonLook(button, "Normal", sprites::kButtonRoundNormal, true);
    // A warm glyph tells that rotate mode is on.
    handler.clickedImage =
        &ButtonLook(button, "Clicked", sprites::kButtonRoundPressed, false, kModeOnGlyph);
    handler.disableImage = &ButtonLook(button, "Disable", sprites::kButtonRoundDisabled, false);
    Node& badge = Place(button, "Badge", {55, 55}, {64, 64});
    AddImage(badge, sprites::kWhite, false, kBadgeColor);
    handler.numberOfRotation = &AddText(Place(badge, "Count", {0, 0}, {64, 64}), "0", 44);

    Node& floater =
        Place(area, "RotateRemoveKey", {kRotateButtonX, kRotateButtonY + 60}, {160, 90});
    AddText(floater, "-1", 72, {1, 0.4f, 0.45f, 0});
    auto& removeKey = floater.AddComponent<RotateRemoveKey>();
    removeKey.firstPosition = floater.transform.localPosition;
    removeKey.lastPosition = {kRotateButtonX, kRotateButtonY + 170, 0};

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
    Node& opener =
        TapButton(area, "MoreRotateButton", {kRotateButtonX + 150, kRotateButtonY - 40}, {72, 72},
                  sprites::kButtonRoundNormal, [&more] { more.OnShowGetRotationBoard(); });
    AddText(Place(opener, "Plus", {0, 2}, {72, 72}), "+", 60);
    return handler;
}

}  // namespace tenfold::content
