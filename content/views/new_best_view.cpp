/*
 * Adds two unrelated pieces to a scene in which the board already stands. The first is an amber
 * panel, hidden inside the grid and handed to NewBestSkinManager; the second is a node over the
 * board whose NewBestAnimation holds the emblem as a prefab. The emblem is a recipe, so none of
 * its images exist until a copy is made.
 */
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
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {
namespace {

using engine::Node;

engine::Prefab Emblem() {
    return {
        "NewBestEmblem", [](Node& root) {
            root.transform.size = {700, 500};
            PlaceImage(root, "Rays", sprites::kLightRays, {0, 0}, {900, 900},
                       palette::WithAlpha(palette::kWarmGlow, 0.8f));
            // Inactive in a fresh copy, unlike the rays, cup and text, so it stays unseen until
            // something switches it on.
            PlaceImage(root, "FireworkStar", sprites::kSparkle, {0, 40}, {760, 760},
                       palette::kEmblemGold)
                .GetNode()
                .SetActive(false);
            // A warm plate: the cup's dark line stands out where it crosses the board.
            PlaceImage(root, "CupPlate", sprites::kGlow, {0, 90}, {420, 420}, palette::kCupPlate);
            PlaceImage(root, "Cup", sprites::kIconCup, {0, 90}, {240, 240});
            PlaceText(root, "Text", "NEW BEST!", {0, -110}, {700, 150}, text_size::kHeadline,
                      palette::kEmblemGold);
            OutlineLightTexts(root);
        }};
}

}  // namespace

void BuildNewBestView(Node& parent) {
    // The grid is found by name. Without one the skin is left out, and the celebration below is
    // still built.
    if (Node* grid = parent.FindDeep("Grid")) {
        Node& skinHolder = grid->AddChild("NewBestSkin");
        skinHolder.AddComponent<NewBestSkinManager>();
        // An amber panel in place of the board's own, under the cells.
        engine::Image& skin = PlaceImage(skinHolder, "Overlay", sprites::kPanel, {0, 0},
                                         grid->transform.size, palette::kNewBestAmber);
        // Just the image's node is hidden. The manager sits on skinHolder, which stays active.
        skin.GetNode().SetActive(false);
        skinHolder.GetComponent<NewBestSkinManager>()->newBestSkin = &skin;
    }

    Node& celebration = parent.AddChild("NewBestAnimation");
    celebration.transform.localPosition = {kBoardCentre.x, kBoardCentre.y, 0};
    celebration.transform.size = {1080, 1080};
    celebration.AddComponent<NewBestAnimation>().newBestObject = Emblem();
}

}  // namespace tenfold::content
