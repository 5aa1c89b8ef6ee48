#pragma once
// What a frame shows: every image and text of the engine's active nodes in drawing order, with
// everything their drawing depends on, so two frames compare exactly. A frontend draws from it
// and skips a frame that would match the last one drawn: an idle game costs no drawing at all.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/atlas.h"
#include "engine/math.h"
#include "engine/text.h"
#include "frontend/common/sprite_geometry.h"

namespace engine {
class Engine;
class Image;
class Node;
}  // namespace engine

namespace frontend {

struct DrawItem {
    bool isText = false;
    engine::Affine world;
    engine::Rect rect;
    engine::Color color;
    const engine::SpriteRect* sprite = nullptr;  // images
    bool plain = false;
    ImageFill fill;
    std::string text;  // texts
    float fontSize = 0;
    engine::TextAlign alignment = engine::TextAlign::MiddleCenter;
    bool bold = false;
    float minFontSize = 0;
    float outlineWidth = 0;
    engine::Color outlineColor;
    const engine::Node* node = nullptr;  // who drew it; not compared
    bool operator==(const DrawItem& o) const;
};

class DrawList {
public:
    /// Indexes the atlas's sprites by name; the atlas outlives the list.
    explicit DrawList(const engine::Atlas& atlas);

    /// Replaces the items with what `engine` shows now; a missing sprite is logged once and
    /// left out.
    void Collect(const engine::Engine& engine);
    const DrawItem* begin() const { return _items.data(); }
    const DrawItem* end() const { return _items.data() + _count; }
    const DrawItem& operator[](std::size_t i) const { return _items[i]; }
    std::size_t size() const { return _count; }
    /// Whether the items match the last frame drawn on an output of this size.
    bool SameAsDrawn(int outputWidth, int outputHeight) const;
    /// Whether the last frame was drawn on an output of this size (and not invalidated).
    bool DrawnAt(int outputWidth, int outputHeight) const {
        return outputWidth == _drawnWidth && outputHeight == _drawnHeight;
    }
    /// The first item that differs from the last frame drawn (size() when none does).
    std::size_t FirstChange() const;
    /// The items of the last frame drawn.
    const std::vector<DrawItem>& Drawn() const { return _drawn; }
    /// The items were drawn on an output of this size.
    void MarkDrawn(int outputWidth, int outputHeight);
    /// The next comparison fails whatever changed (the output was exposed or reset).
    void Invalidate() { _drawnWidth = -1; }

private:
    void CollectNode(const engine::Node& node, const engine::Affine* parentWorld);
    const engine::SpriteRect* SpriteOf(const engine::Image& image);

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    const engine::Atlas* _atlas;
    std::unordered_map<std::string, const engine::SpriteRect*, NameHash, std::equal_to<>>
        _spriteIndex;
    std::set<std::string> _missing;  // sprite names already reported
    std::vector<DrawItem> _items;    // slots are reused between frames, for their memory
    std::size_t _count = 0;
    std::vector<DrawItem> _drawn;  // the last frame drawn
    int _drawnWidth = -1, _drawnHeight = -1;
};

}  // namespace frontend
