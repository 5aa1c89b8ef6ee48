/*
 * Flattens the engine's node tree into an array of draw items and compares that array with a copy
 * of the last frame drawn. Collect walks the roots depth first, a node before its children, and
 * fills slots of _items, of which only the first _count belong to the current frame. FirstChange
 * and SameAsDrawn hold those against _drawn, which MarkDrawn replaces. The order is therefore
 * Collect, compare, draw, MarkDrawn: marking a frame that was not drawn would make its changes
 * look already shown.
 */
#include "frontend/common/draw_list.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"

namespace frontend {

bool DrawItem::operator==(const DrawItem& o) const {
    auto same = [](const engine::Affine& p, const engine::Affine& q) {
        return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
    };
    auto sameRect = [](const engine::Rect& p, const engine::Rect& q) {
        return p.xMin == q.xMin && p.yMin == q.yMin && p.xMax == q.xMax && p.yMax == q.yMax;
    };
    if (isText != o.isText || !same(world, o.world) || !sameRect(rect, o.rect) ||
        !(color == o.color))
        return false;
    // Only the fields of the item's own kind count: a reused slot keeps what an earlier frame left
    // in the other kind's fields.
    if (isText)
        return text == o.text && fontSize == o.fontSize && alignment == o.alignment &&
               bold == o.bold && minFontSize == o.minFontSize && outlineWidth == o.outlineWidth &&
               outlineColor == o.outlineColor;
    return sprite == o.sprite && plain == o.plain && fill == o.fill;
}

DrawList::DrawList(const engine::Atlas& atlas) : _atlas(&atlas) {
    // When two sprites share a name the first one stays, as try_emplace leaves an existing entry
    // alone.
    for (const engine::SpriteRect& sprite : atlas.Sprites())
        _spriteIndex.try_emplace(sprite.name, &sprite);
}

void DrawList::Collect(const engine::Engine& eng) {
    _count = 0;
    eng.ForEachRoot([&](const engine::Node& root) { CollectNode(root, nullptr); });
}

void DrawList::CollectNode(const engine::Node& node, const engine::Affine* parentWorld) {
    // An inactive node ends the walk for its whole subtree, while a disabled or fully transparent
    // graphic further down hides only itself.
    if (!node.ActiveInHierarchy()) return;
    // The node's world matrix from its parent's, as Node::WorldMatrix multiplies it, without
    // walking up the tree again for every node.
    const engine::Affine world =
        parentWorld ? *parentWorld * node.LocalMatrix() : node.LocalMatrix();
    if (const engine::Graphic* g = node.GetGraphic(); g && g->Enabled() && g->color.a > 0) {
        const auto* image = dynamic_cast<const engine::Image*>(g);
        const auto* text = image ? nullptr : dynamic_cast<const engine::Text*>(g);
        const engine::SpriteRect* sprite = image ? SpriteOf(*image) : nullptr;
        if ((image && sprite) || (text && !text->text.empty())) {
            // The array grows only when every slot is taken and never shrinks, so _items.size()
            // may exceed _count.
            if (_count == _items.size()) _items.emplace_back();
            DrawItem& item = _items[_count++];
            item.isText = text != nullptr;
            item.world = world;
            item.rect = node.LocalRect();
            item.color = g->color;
            if (image) {
                item.sprite = sprite;
                item.plain = image->sprite.empty();
                item.fill = FillOf(*image);
            } else {
                item.text = text->text;
                item.fontSize = text->fontSize;
                item.alignment = text->alignment;
                item.bold = text->bold;
                item.minFontSize = text->minFontSize;
                item.outlineWidth = text->outlineWidth;
                item.outlineColor = text->outlineColor;
                item.node = &node;
            }
        }
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) CollectNode(node.Child(i), &world);
}

const engine::SpriteRect* DrawList::SpriteOf(const engine::Image& image) {
    const std::string_view name = image.sprite.empty() ? std::string_view("white") : image.sprite;
    if (auto it = _spriteIndex.find(name); it != _spriteIndex.end()) return it->second;
    return ImageSprite(*_atlas, image, _missing);  // reports a missing name once
}

std::size_t DrawList::FirstChange() const {
    std::size_t first = 0;
    // If five items were drawn and the three left still match, this returns 3, the same as size();
    // only SameAsDrawn notices the two that went.
    const std::size_t common = std::min(_count, _drawn.size());
    while (first < common && _drawn[first] == _items[first]) ++first;
    return first;
}

bool DrawList::SameAsDrawn(int outputWidth, int outputHeight) const {
    // The counts are compared first because std::equal reads as many slots of _items as _drawn
    // has.
    return outputWidth == _drawnWidth && outputHeight == _drawnHeight && _count == _drawn.size() &&
           std::equal(_drawn.begin(), _drawn.end(), _items.begin());
}

void DrawList::MarkDrawn(int outputWidth, int outputHeight) {
    _drawn.assign(_items.begin(), _items.begin() + std::ptrdiff_t(_count));
    _drawnWidth = outputWidth, _drawnHeight = outputHeight;
}

}  // namespace frontend
