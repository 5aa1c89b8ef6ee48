/*
 * Wraps node and component creation so that a scene builder needs one call per element. Place is
 * the base that PlaceScreen and AddText build on, while AddImage decorates a node that already
 * exists. OutlineLightTexts is a later pass, because it judges each text by the colour and outline
 * it has at that moment.
 */
#include "content/view_building.h"

#include <algorithm>

#include "content/dialog_building.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/screen_anchor.h"
#include "engine/text.h"

namespace tenfold::content {

engine::Node& Place(engine::Node& parent, std::string name, engine::Vec2 at, engine::Vec2 size) {
    engine::Node& n = parent.AddChild(std::move(name));
    n.transform.localPosition = {at.x, at.y, 0};
    n.transform.size = size;
    return n;
}

void Outline(engine::Text& text, engine::Color color) {
    text.outlineColor = color;
    // The width is 8% of the font size within limits: size 56 gives 4.48, size 30 is raised to 3
    // and size 110 is held at 8.
    text.outlineWidth = std::clamp(text.fontSize * 0.08f, 3.0f, 8.0f);
}

// A text that already has an outline keeps it, so running this twice on a tree is harmless.
void OutlineLightTexts(engine::Node& root) {
    // Light texts sit on the sky, on buttons and on bright panels: none of them reads without.
    if (auto* text = root.GetComponent<engine::Text>();
        text && text->outlineWidth == 0 && engine::RelativeLuminance(text->color) > 0.4f)
        Outline(*text);
    for (std::size_t i = 0; i < root.ChildCount(); ++i) OutlineLightTexts(root.Child(i));
}

engine::Node& PlaceScreen(engine::Node& parent, std::string name) {
    engine::Node& n =
        Place(parent, std::move(name), {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    n.AddComponent<engine::ScreenAnchor>();
    return n;
}

engine::Image& AddImage(engine::Node& node, std::string_view sprite, bool raycast,
                        engine::Color color) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = raycast;
    return image;
}

// Returns the text component rather than its node, so the caller can restyle it. No outline is set
// here.
engine::Text& AddText(engine::Node& parent, std::string name, std::string text, engine::Vec2 at,
                      engine::Vec2 size, float fontSize, engine::Color color) {
    auto& t = Place(parent, std::move(name), at, size).AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
    return t;
}

}  // namespace tenfold::content
