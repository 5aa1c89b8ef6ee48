/*
 * Fills a CaseOpening with its start and end points and three templates: the dim, the chest and
 * the rotations label. Each template is a prefab, a name with a function that furnishes a given
 * root node, so no nodes are built here. The functions capture nothing and can run at any later
 * time.
 */
#include "content/views/case_opening_view.h"

#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "economy/case_opening.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/screen_anchor.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Node;

engine::Prefab DimTemplate() {
    return {"Dim", [](Node& root) {
                root.AddComponent<engine::ScreenAnchor>();
                // A raycast target: nothing under the opening can be tapped.
                AddHitImage(root, sprites::kDim);
            }};
}

engine::Prefab CaseTemplate() {
    return {
        "CaseCopy", [](Node& root) {
            root.transform.size = {90, 90};
            // The rays are placed before the chests, and at 200 units they reach well past the
            // 90-unit root.
            KeepAspect(PlaceImage(root, "LightBack", sprites::kLightRays, {0, 0}, {200, 200},
                                  palette::kRays));
            KeepAspect(
                PlaceImage(root, "ChestNotOpen", sprites::kIconChestClosed, {0, 0}, {90, 90}));
            // Both chests share one position and size, so switching which is active opens the case
            // without a jump. The closed one shows first.
            KeepAspect(PlaceImage(root, "ChestOpened", sprites::kIconChestOpen, {0, 0}, {90, 90}))
                .GetNode()
                .SetActive(false);
        }};
}

engine::Prefab RotateLabelTemplate() {
    return {"RotateLabel", [](Node& root) {
                root.transform.size = {120, 50};
                // Icon and text sit side by side inside the 120-unit root: the icon spans -52 to
                // -12 and the text box -13 to 57.
                KeepAspect(PlaceImage(root, "Icon", sprites::kIconRotation, {-32, 0}, {40, 40}));
                PlaceText(root, "Text", "+0", {22, 0}, {70, 50}, text_size::kSmallLabel,
                          palette::kGold);
                OutlineLightTexts(root);
            }};
}

}  // namespace

void SetUpCaseOpening(CaseOpening& opening, engine::Node& button, engine::Graphic& restingCase,
                      engine::Vec3 centre) {
    opening.caseStartPosition = &button;
    opening.restingCase = &restingCase;
    opening.centerPosition = centre;
    opening.dim = DimTemplate();
    opening.chest = CaseTemplate();
    opening.rotateObject = RotateLabelTemplate();
}

}  // namespace tenfold::content
