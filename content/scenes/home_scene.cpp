#include "content/scenes/home_scene.h"

#include <string>

#include "content/art/sprite_names.h"
#include "content/scenes/scene_parts.h"
#include "core/home_play_action.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace tenfold::content {
namespace {

engine::Image& AddImage(engine::Node& parent, std::string name, std::string_view sprite,
                        engine::Vec2 size) {
    engine::Node& node = parent.AddChild(std::move(name));
    node.transform.size = size;
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    return image;
}

void BuildPlayButton(engine::Node& canvas) {
    constexpr engine::Vec2 kSize{520, 180};
    engine::Node& button = canvas.AddChild("PlayButton");
    button.transform.localPosition = {0, -420, 0};
    button.transform.size = kSize;
    auto& action = button.AddComponent<HomePlayAction>();
    action.normalImage = &AddImage(button, "Normal", sprites::kButtonNormal, kSize);
    action.clickedImage = &AddImage(button, "Clicked", sprites::kButtonPressed, kSize);
    action.clickedImage->GetNode().SetActive(false);
    AddImage(button, "Icon", sprites::kIconPlay, {110, 110}).raycastTarget = false;
}

}  // namespace

void BuildHomeScene(engine::Scene& scene) {
    engine::Node& canvas = BuildCanvas(scene);
    BuildGameManager(canvas);
    BuildSoundPlayer(canvas);
    BuildPlayButton(canvas);
    // Last: it moves itself out of the scene's roots when it wakes.
    EnsureServices(scene);
}

}  // namespace tenfold::content
