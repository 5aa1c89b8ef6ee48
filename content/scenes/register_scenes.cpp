/*
 * Installs the game manager's reports first, then registers the builders of the two scenes under
 * the indices 0 and 1.
 */
#include "content/scenes/register_scenes.h"

#include "content/scenes/game_scene.h"
#include "content/scenes/home_scene.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "online/tracking_manager.h"

namespace tenfold::content {

void RegisterScenes(engine::Engine& engine) {
    GameManager::SetReports(engine, TrackingManager::GameManagerReports());
    engine.RegisterScene("Home", 0, BuildHomeScene);
    engine.RegisterScene("Game", 1, BuildGameScene);
}

}  // namespace tenfold::content
