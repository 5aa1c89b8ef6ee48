#include "content/views/new_best_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/game_board.h"
#include "content/views/view_building.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "session/new_best_animation.h"
#include "session/new_best_skin_manager.h"

namespace tenfold::content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kGold{1.0f, 0.8f, 0.3f, 1};

engine::Image& AddImage(Node& parent, std::string name, std::string_view sprite, Vec2 at, Vec2 size,
                        Color color = Color::White()) {
    Node& node = parent.AddChild(std::move(name));
    node.transform.localPosition = {at.x, at.y, 0};
    node.transform.size = size;
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

engine::Prefab Emblem() {
    return {"NewBestEmblem", [](Node& root) {
                root.transform.size = {700, 500};
                AddImage(root, "Rays", sprites::kLightRays, {0, 0}, {900, 900},
                         {1.0f, 0.9f, 0.5f, 0.8f});
                AddImage(root, "FireworkStar", sprites::kSparkle, {0, 40}, {760, 760}, kGold)
                    .GetNode()
                    .SetActive(false);
                // A warm plate: the cup's dark line stands out where it crosses the board.
                AddImage(root, "CupPlate", sprites::kGlow, {0, 90}, {420, 420},
                         {1.0f, 0.95f, 0.75f, 1.0f});
                AddImage(root, "Cup", sprites::kIconCup, {0, 90}, {240, 240});
                Node& label = root.AddChild("Text");
                label.transform.localPosition = {0, -110, 0};
                label.transform.size = {700, 150};
                auto& text = label.AddComponent<engine::Text>();
                text.text = "NEW BEST!";
                text.fontSize = 120;
                text.bold = true;
                text.color = kGold;
                OutlineLightTexts(root);
            }};
}

}  // namespace

void BuildNewBestView(Node& parent) {
    if (Node* grid = parent.FindDeep("Grid")) {
        Node& skinHolder = grid->AddChild("NewBestSkin");
        skinHolder.AddComponent<NewBestSkinManager>();
        // An amber panel in place of the board's own, under the cells.
        engine::Image& skin = AddImage(skinHolder, "Overlay", sprites::kPanel, {0, 0},
                                       grid->transform.size, {0.95f, 0.6f, 0.2f, 1});
        skin.GetNode().SetActive(false);
        skinHolder.GetComponent<NewBestSkinManager>()->newBestSkin = &skin;
    }

    Node& celebration = parent.AddChild("NewBestAnimation");
    celebration.transform.localPosition = {kBoardCentre.x, kBoardCentre.y, 0};
    celebration.transform.size = {1080, 1080};
    celebration.AddComponent<NewBestAnimation>().newBestObject = Emblem();
}

}  // namespace tenfold::content
