/*
 * Walks the node trees depth first, parents before children, gathering texts into one set that a
 * visible dim empties.
 */
#include "content/views/readable_texts.h"

#include "content/art/sprite_names.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"

namespace tenfold::content {
namespace {

void Collect(const engine::Node& node, std::set<const engine::Node*>& texts) {
    if (!node.ActiveInHierarchy()) return;
    // Runs before the text check and the children, so texts on or inside the dim's own node are
    // kept.
    if (auto* image = node.GetComponent<engine::Image>();
        image && image->Enabled() && image->color.a > 0.05f && image->sprite == sprites::kDim)
        texts.clear();
    if (auto* text = node.GetComponent<engine::Text>(); text && text->color.a > 0.5f)
        texts.insert(&node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i), texts);
}

}  // namespace

std::set<const engine::Node*> ReadableTexts(const engine::Engine& engine) {
    std::set<const engine::Node*> texts;
    // The set is shared by the roots, so a dim in a later root also drops texts from earlier ones.
    engine.ForEachRoot([&](const engine::Node& root) { Collect(root, texts); });
    return texts;
}

}  // namespace tenfold::content
