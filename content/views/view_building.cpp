/*
 * Shared building blocks for the views, plus two passes over finished trees. The Place functions
 * create a child and the Add functions put a component on an existing node, so most builders are
 * one of each. OutlineLightTexts and EnsureTouchAreas walk a whole tree afterwards, hidden nodes
 * included, and need sizes, colours and scales to be set by then. Nodes belong to their parent,
 * and the references returned point into the tree.
 */
#include "content/views/view_building.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/on_tap_object.h"
#include "content/art/sprite_names.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/pointer.h"
#include "engine/screen_anchor.h"
#include "engine/text.h"
#include "ui/common_button.h"

namespace tenfold::content {

engine::Node& Place(engine::Node& parent, std::string name, engine::Vec2 at, engine::Vec2 size) {
    engine::Node& n = parent.AddChild(std::move(name));
    n.transform.localPosition = {at.x, at.y, 0};
    n.transform.size = size;
    return n;
}

// The width is 8% of the font size, kept between 3 and 8: size 30 gives 2.4 and is raised to 3, 60
// gives 4.8, and 120 gives 9.6 and is cut to 8. Set the font size first, as later changes do not
// update the width.
void Outline(engine::Text& text, engine::Color color) {
    text.outlineColor = color;
    text.outlineWidth = std::clamp(text.fontSize * 0.08f, 3.0f, 8.0f);
}

// A text that already has an outline is skipped, so a custom outline survives and running this
// twice changes nothing.
void OutlineLightTexts(engine::Node& root) {
    // Light texts sit on the sky, on buttons and on bright panels: none of them reads without.
    if (auto* text = root.GetComponent<engine::Text>();
        text && text->outlineWidth == 0 && engine::RelativeLuminance(text->color) > 0.4f)
        Outline(*text);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) OutlineLightTexts(root.Child(i));
}

namespace {

// A node counts as a button if any of its components handles clicks or presses, whatever its
// class.
bool IsButton(const engine::Node& node) {
    for (const auto& c : node.Components())
        if (dynamic_cast<const engine::IPointerClickHandler*>(c.get()) ||
            dynamic_cast<const engine::IPointerDownHandler*>(c.get()))
            return true;
    return false;
}

// Canvas units per local unit along each axis, through every parent's scale. A popup waiting
// shrunk to a speck for its pop-in counts at its open size.
engine::Vec2 WorldScale(const engine::Node& node) {
    constexpr float kSpeck = 0.05f;
    engine::Vec2 scale{1, 1};
    for (const engine::Node* n = &node; n; n = n->Parent()) {
        const float x = std::abs(n->transform.localScale.x),
                    y = std::abs(n->transform.localScale.y);
        // Each axis is treated by itself. Parents scaled 0.5 and 0.01 give 0.5, because the second
        // counts as 1; this also keeps a scale of 0 from reaching the division in GrowHitImages.
        scale.x *= x < kSpeck ? 1 : x;
        scale.y *= y < kSpeck ? 1 : y;
    }
    return scale;
}

// Walks the art of one button and adds a larger hit area to each image that takes taps but is too
// small. Both looks of a button are covered, since hidden children are visited too.
void GrowHitImages(engine::Node& node, const engine::Node& button) {
    if (&node != &button && IsButton(node)) return;  // a button inside keeps its own
    // Children first: the areas added here must not be visited again.
    for (std::size_t i = 0; i < node.ChildCount(); ++i) GrowHitImages(node.Child(i), button);
    const engine::Graphic* g = node.GetGraphic();
    // Decorating images, such as icons, let taps through and need no area.
    if (!g || !g->raycastTarget) return;
    const engine::Vec2 scale = WorldScale(node);
    if (scale.x <= 0 || scale.y <= 0) return;
    const engine::Vec2 size = node.transform.size;
    // The target is divided by the scale because sizes are local. A 130 by 130 image becomes 144
    // by 144 at scale 1, and 288 by 288 at scale 0.5; a 560 by 130 one only grows in height, to
    // 144.
    const engine::Vec2 grown{std::max(size.x, kTouchTarget / scale.x),
                             std::max(size.y, kTouchTarget / scale.y)};
    if (grown == size) return;
    // The art keeps its own size, so a second pass over the same tree would find it too small
    // again and add another area. Run the pass once per tree.
    engine::Node& area = node.AddChild("TouchArea");
    area.transform.size = grown;
    // Centred on the art's rectangle, whatever its pivot.
    area.transform.localPosition = {(0.5f - node.transform.pivot.x) * size.x,
                                    (0.5f - node.transform.pivot.y) * size.y, 0};
    auto& image = area.AddComponent<engine::Image>();
    image.color = palette::kClear;
    // Behind the art, so the art's own children are hit first.
    area.SetAsFirstSibling();
}

}  // namespace

// Goes on into the children of a button too, because GrowHitImages stops at a nested button and
// leaves it to be found here.
void EnsureTouchAreas(engine::Node& root) {
    if (IsButton(root)) {
        GrowHitImages(root, root);
    }
    for (std::size_t i = 0; i < root.ChildCount(); ++i) EnsureTouchAreas(root.Child(i));
}

engine::Node& PlaceScreen(engine::Node& parent, std::string name) {
    engine::Node& n =
        Place(parent, std::move(name), {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    n.AddComponent<engine::ScreenAnchor>();
    return n;
}

namespace {

// Sets raycastTarget either way, so the choice between AddImage and AddHitImage never rests on the
// engine's default.
engine::Image& AddImageTaking(engine::Node& node, std::string_view sprite, engine::Color color,
                              bool takesTaps) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = takesTaps;
    return image;
}

}  // namespace

engine::Image& AddImage(engine::Node& node, std::string_view sprite, engine::Color color) {
    return AddImageTaking(node, sprite, color, false);
}

engine::Image& AddHitImage(engine::Node& node, std::string_view sprite, engine::Color color) {
    return AddImageTaking(node, sprite, color, true);
}

engine::Image& PlaceImage(engine::Node& parent, std::string name, std::string_view sprite,
                          engine::Vec2 at, engine::Vec2 size, engine::Color color) {
    return AddImage(Place(parent, std::move(name), at, size), sprite, color);
}

engine::Image& KeepAspect(engine::Image& image) {
    image.preserveAspect = true;
    return image;
}

// Adds no outline, even to light text: call Outline or OutlineLightTexts once the colour and size
// are final.
engine::Text& AddText(engine::Node& node, std::string text, float fontSize, engine::Color color,
                      engine::TextAlign align) {
    auto& t = node.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
    t.alignment = align;
    return t;
}

engine::Text& PlaceText(engine::Node& parent, std::string name, std::string text, engine::Vec2 at,
                        engine::Vec2 size, float fontSize, engine::Color color) {
    return AddText(Place(parent, std::move(name), at, size), std::move(text), fontSize, color);
}

engine::Node& PlaceDim(engine::Node& parent, std::string name) {
    engine::Node& dim = PlaceScreen(parent, std::move(name));
    AddHitImage(dim, sprites::kDim);
    return dim;
}

// The look copies the button's size at this moment, so size the button first; resizing it later
// leaves the look and icon behind. With the default share of 0.55, a 130-unit button gets a
// 71.5-unit icon.
engine::Image& AddButtonLook(engine::Node& button, std::string name, std::string_view background,
                             bool shown, ButtonIcon icon) {
    const engine::Vec2 size = button.transform.size;
    engine::Node& look = Place(button, std::move(name), {0, 0}, size);
    engine::Image& image = AddHitImage(look, background);
    // An empty sprite name means no icon node at all.
    if (!icon.sprite.empty())
        PlaceImage(look, "Icon", icon.sprite, {0, 0}, size * icon.share).preserveAspect =
            icon.preserveAspect;
    look.SetActive(shown);
    return image;
}

// Only the normal look starts visible. Both get the same icon, so it stays put when the looks
// swap.
CommonButton& PlaceCommonButton(engine::Node& parent, std::string name, engine::Vec2 at,
                                engine::Vec2 size, std::string_view normal,
                                std::string_view pressed, ButtonIcon icon) {
    engine::Node& node = Place(parent, std::move(name), at, size);
    auto& button = node.AddComponent<CommonButton>();
    button.normalImage = &AddButtonLook(node, "Normal", normal, true, icon);
    button.clickedImage = &AddButtonLook(node, "Clicked", pressed, false, icon);
    return button;
}

// Given a button, the label shows over every look, provided it is added after them. Given a look's
// node, it comes and goes with that look.
engine::Text& PlaceButtonLabel(engine::Node& button, std::string text, engine::Vec2 size,
                               float fontSize) {
    return PlaceText(button, "Text", std::move(text), {0, 4}, size, fontSize);
}

// The image sits on the button node itself, so there is no second look to swap on a press.
engine::Node& PlaceTapButton(engine::Node& parent, std::string name, engine::Vec2 at,
                             engine::Vec2 size, std::string_view sprite,
                             std::function<void()> action) {
    engine::Node& button = Place(parent, std::move(name), at, size);
    AddHitImage(button, sprite);
    button.AddComponent<OnTapObject>().onTap.push_back(std::move(action));
    return button;
}

}  // namespace tenfold::content
