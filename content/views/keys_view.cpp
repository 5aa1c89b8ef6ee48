#include "content/views/keys_view.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "board/on_tap_object.h"
#include "content/art/sprite_names.h"
#include "content/views/rotation_view.h"
#include "content/views/video_request_view.h"
#include "content/views/view_building.h"
#include "economy/animation_get_key_and_rotation.h"
#include "economy/get_rotation_board.h"
#include "economy/key_handler.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"

namespace tenfold::content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kInk{0.3f, 0.3f, 0.55f, 1};
constexpr Vec2 kKeyCounterAt{150, 860};

engine::Image& AddImage(Node& node, std::string_view sprite, bool raycast = false,
                        Color color = Color::White()) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

engine::Text& AddText(Node& node, std::string text, float fontSize, Color color = Color::White(),
                      engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    auto& t = node.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
    t.alignment = align;
    return t;
}

Node& TapButton(Node& parent, std::string name, Vec2 at, Vec2 size, std::string_view sprite,
                std::function<void()> action) {
    Node& button = Place(parent, std::move(name), at, size);
    AddImage(button, sprite, true);
    button.AddComponent<OnTapObject>().onTap.push_back(std::move(action));
    return button;
}

GetRotationBoard& BuildRotationBoard(Node& parent) {
    // Always active: the board's time-out and payment routines outlive the popup.
    Node& root = Place(parent, "RotationBoard", {0, 0}, {0, 0});
    auto& board = root.AddComponent<GetRotationBoard>();
    Node& dim = PlaceScreen(root, "DimBackground");
    AddImage(dim, sprites::kDim, true);
    dim.SetActive(false);

    Node& popup = Place(root, "GetRotationPopup", {0, 100}, {820, 640});
    AddImage(popup, sprites::kPanel, true);
    AddText(Place(popup, "Title", {0, 220}, {760, 100}), "FREE KEYS", 72, kInk);
    AddImage(Place(popup, "KeyIcon", {-80, 40}, {150, 150}), sprites::kIconKey);
    board.numberKeysGetFromAds =
        &AddText(Place(popup, "Amount", {80, 40}, {220, 120}), "x0", 90, kInk);
    Node& watch = TapButton(popup, "WatchButton", {0, -180}, {440, 130}, sprites::kButtonNormal,
                            [&board] { board.OnShowRewardedVideoAds(); });
    AddText(Place(watch, "Text", {0, 0}, {420, 120}), "WATCH VIDEO", 46);
    // Round like the other popups' close buttons: a bare white cross vanishes on the white panel.
    Node& close =
        TapButton(popup, "CloseButton", {370, 280}, {100, 100}, sprites::kButtonRoundNormal,
                  [&board] { board.OnHideGetRotationBoard(); });
    AddImage(Place(close, "Icon", {0, 0}, {55, 55}), sprites::kIconClose, false);
    popup.SetActive(false);

    const VideoRequestFrame request =
        BuildVideoRequestFrame(root, [&board] { board.OnShowRequestFailed(false); });

    board.dimBackground = &dim;
    board.getRotationPopup = &popup;
    board.requestAdsFrame = request.frame;
    board.requestAdsLoading = request.loading;
    board.requestFailedPopup = request.failed;
    return board;
}

}  // namespace

Node& BuildGainPanel(Node& parent, std::string name, Vec2 at, std::string iconName,
                     std::string_view sprite) {
    Node& panel = Place(parent, std::move(name), at, {220, 90});
    AddImage(Place(panel, std::move(iconName), {-50, 0}, {72, 72}), sprite, false, {1, 1, 1, 0});
    AddText(Place(panel, "Text", {40, 0}, {140, 90}), "+0", 64, {1.0f, 0.93f, 0.4f, 0});
    panel.SetActive(false);
    return panel;
}

KeyHandler& BuildKeyCounter(Node& parent, Vec2 at, Color ink) {
    Node& counter = Place(parent, "Keys", at, {240, 90});
    AddImage(Place(counter, "KeyIcon", {-80, 0}, {80, 80}), sprites::kIconKey);
    auto& keys = counter.AddComponent<KeyHandler>();
    keys.keyUI = &AddText(Place(counter, "KeyText", {30, 0}, {140, 90}), "0", 60, ink,
                          engine::TextAlign::MiddleLeft);
    return keys;
}

AnimationGetKeyAndRotation& BuildKeyGain(Node& parent, Vec2 counterAt) {
    Node& gains = Place(parent, "GainAnimations", {0, 0}, {0, 0});
    auto& animation = gains.AddComponent<AnimationGetKeyAndRotation>();
    // Just under the counter: the "+N" rises into it.
    animation.addKeyAnimation = &BuildGainPanel(
        gains, "AddKeyAnimation", {counterAt.x, counterAt.y - 110}, "KeyIcon", sprites::kIconKey);
    return animation;
}

KeyHandler& BuildKeysView(Node& parent) {
    KeyHandler& keys = BuildKeyCounter(parent, kKeyCounterAt);
    AnimationGetKeyAndRotation& animation = BuildKeyGain(parent, kKeyCounterAt);
    animation.addRotateAnimation = &BuildGainPanel(animation.GetNode(), "AddRotateAnimation",
                                                   {kRotateButtonX, kRotateButtonY + 150},
                                                   "RotateIcon", sprites::kIconRotation);
    Node& counter = keys.GetNode();

    GetRotationBoard& board = BuildRotationBoard(parent);
    Node& opener =
        TapButton(counter, "GetKeysButton", {128, 0}, {72, 72}, sprites::kButtonRoundNormal,
                  [&board] { board.OnShowGetRotationBoard(); });
    AddText(Place(opener, "Plus", {0, 2}, {72, 72}), "+", 60);
    return keys;
}

}  // namespace tenfold::content
