/*
 * Builds the key counter, the rising "+N" panels and the popup that offers keys for a video. The
 * counter and the key gain can be built alone by other views, while BuildKeysView joins them, adds
 * the rotation gain and puts a plus button on the counter to open the popup. Every position is
 * relative to the parent's middle, because the holder nodes sit there with no size.
 */
#include "content/views/keys_view.h"

#include <string>
#include <string_view>
#include <utility>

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
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

// Passed to both the counter and its gain panel, so moving this one value keeps them together.
constexpr Vec2 kKeyCounterAt{150, 860};

GetRotationBoard& BuildRotationBoard(Node& parent) {
    // Always active: the board's time-out and payment routines outlive the popup.
    Node& root = Place(parent, "RotationBoard", {0, 0}, {0, 0});
    auto& board = root.AddComponent<GetRotationBoard>();
    // The popup is built under the board's node and its amount label is kept by the board; "x0"
    // stands there until the board writes the number.
    board.numberKeysGetFromAds = &BuildVideoOfferPopup(
        root, board,
        {"FREE KEYS", text_size::kTitle, "KeyIcon", sprites::kIconKey, palette::kWhite, "x0", 220});
    return board;
}

}  // namespace

// Shared by the key gain and the rotation gain. The node starts inactive and its icon and text at
// alpha 0, so an animation has to activate the panel and also raise both alphas.
Node& BuildGainPanel(Node& parent, std::string name, Vec2 at, std::string iconName,
                     std::string_view sprite) {
    Node& panel = Place(parent, std::move(name), at, {220, 90});
    // Both fade in as they rise.
    PlaceImage(panel, std::move(iconName), sprite, {-50, 0}, {72, 72},
               palette::WithAlpha(palette::kWhite, 0));
    PlaceText(panel, "Text", "+0", {40, 0}, {140, 90}, text_size::kGain,
              palette::WithAlpha(palette::kGainGold, 0));
    panel.SetActive(false);
    return panel;
}

KeyHandler& BuildKeyCounter(Node& parent, Vec2 at, Color ink) {
    Node& counter = Place(parent, "Keys", at, {240, 90});
    PlaceImage(counter, "KeyIcon", sprites::kIconKey, {-80, 0}, {80, 80});
    auto& keys = counter.AddComponent<KeyHandler>();
    // Left-aligned in a box from -40 to 100. The icon ends at -40, so the number starts right
    // beside it and grows away from it.
    keys.keyUI = &AddText(Place(counter, "KeyText", {30, 0}, {140, 90}), "0", text_size::kCounter,
                          ink, engine::TextAlign::MiddleLeft);
    return keys;
}

// For a counter at 860 the panel sits at 750. Its top is then at 795 and the counter's bottom at
// 815, a gap of 20. The rotation panel stays unset, for the caller to fill in if it has one.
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
    // GameLayout finds this node by the name "AddRotateAnimation" and moves it along with the
    // rotate button. Under another name it would stay at its portrait place in landscape.
    animation.addRotateAnimation = &BuildGainPanel(animation.GetNode(), "AddRotateAnimation",
                                                   {kRotateButtonX, kRotateButtonY + 150},
                                                   "RotateIcon", sprites::kIconRotation);
    Node& counter = keys.GetNode();

    // Built before the plus button, whose callback captures the board by reference.
    GetRotationBoard& board = BuildRotationBoard(parent);
    // A child of the counter, so it moves with it. It spans 92 to 164 and so sticks out past the
    // counter's right edge at 120.
    Node& opener =
        PlaceTapButton(counter, "GetKeysButton", {128, 0}, {72, 72}, sprites::kButtonRoundNormal,
                       [&board] { board.OnShowGetRotationBoard(); });
    PlaceText(opener, "Plus", "+", {0, 2}, {72, 72}, text_size::kCounter);
    return keys;
}

}  // namespace tenfold::content
