/*
 * Builds the parts that the scenes share and arranges nodes that other builders have added. The
 * canvas comes first, since most other parts hang from it. Stacking and anchoring look nodes up by
 * name, so they must run once those nodes exist: a missing dialog is skipped silently, while a
 * missing bar is logged as an error. The service root stands beside the canvas and is created only
 * when the engine finds none.
 */
#include "content/scenes/scene_parts.h"

#include <string>

#include "content/art/sprite_names.h"
#include "content/sound/sound_names.h"
#include "core/game_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/screen_anchor.h"
#include "online/fcm_manager.h"
#include "online/fire_base_init.h"
#include "online/firebase_remote_config_manager.h"
#include "platform/platform.h"
#include "session/game_sound_manager.h"

namespace tenfold::content {
namespace {

// Both the search and the creation in EnsureServices use this name, so a root made once is found
// by the next call.
constexpr const char* kServicesNode = "Firebase";

engine::AudioSource& AddPlayer(engine::Node& parent, std::string_view sound, bool loop) {
    engine::Node& node = parent.AddChild(std::string(sound));
    auto& source = node.AddComponent<engine::AudioSource>();
    source.clip = std::string(sound);
    source.loop = loop;
    return source;
}

}  // namespace

engine::Node& BuildCanvas(engine::Scene& scene) {
    engine::Node& canvas = scene.CreateRoot("Canvas");
    canvas.transform.size = {engine::kCanvasWidth, engine::kCanvasHeight};
    // The background fills the whole window, however tall or wide.
    canvas.AddComponent<engine::ScreenAnchor>();
    auto& background = canvas.AddComponent<engine::Image>();
    background.sprite = std::string(sprites::kBackground);
    // The image covers the window, so it stays out of hit tests and takes no presses.
    background.raycastTarget = false;
    return canvas;
}

void BuildGameManager(engine::Node& parent) {
    parent.AddChild("GameManager").AddComponent<GameManager>();
}

GameSoundManager& BuildSoundPlayer(engine::Node& parent) {
    engine::Node& node = parent.AddChild("GameSoundManager");
    auto& manager = node.AddComponent<GameSoundManager>();
    for (std::string_view effect : sounds::kEffects)
        manager.SoundAudioSources.push_back(&AddPlayer(node, effect, false));
    for (std::string_view tune : sounds::kTunes)
        manager.MusicAudioSources.push_back(&AddPlayer(node, tune, true));
    return manager;
}

void StackDialogs(engine::Node& canvas, std::initializer_list<std::string_view> bottomToTop) {
    // Each dialog found becomes the last sibling in turn, so a later name lands above an earlier
    // one, and canvas children not named keep their order below them.
    for (std::string_view name : bottomToTop)
        if (engine::Node* dialog = canvas.FindChild(name)) dialog->SetAsLastSibling();
}

void AnchorBars(engine::Node& canvas, std::initializer_list<std::string_view> top,
                std::initializer_list<std::string_view> bottom) {
    auto anchor = [&](std::initializer_list<std::string_view> names,
                      engine::ScreenAnchor::Edge edge) {
        for (std::string_view name : names) {
            engine::Node* node = canvas.FindDeep(name);
            if (node)
                node->AddComponent<engine::ScreenAnchor>(edge);
            else
                platform::GetLog().Error("Scene: no bar node named " + std::string(name));
        }
    };
    anchor(top, engine::ScreenAnchor::Edge::Top);
    anchor(bottom, engine::ScreenAnchor::Edge::Bottom);
}

void EnsureServices(engine::Scene& scene) {
    // The search goes through the engine, not this scene, because a root carried over from an
    // earlier load need not belong to the scene being built.
    if (scene.GetEngine().Find(kServicesNode)) return;
    engine::Node& root = scene.CreateRoot(kServicesNode);
    root.AddComponent<FireBaseInit>();
    root.AddComponent<FCMManager>();
    root.AddComponent<FirebaseRemoteConfigManager>();
}

}  // namespace tenfold::content
