#include "content/scenes/game_scene.h"

#include "content/game_board.h"
#include "content/scenes/scene_parts.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace tenfold::content {

void BuildGameScene(engine::Scene& scene) {
    engine::Node& canvas = BuildCanvas(scene);
    BuildGameManager(canvas);
    BuildSoundPlayer(canvas);
    BuildGameBoard(canvas);
    // Last: it moves itself out of the scene's roots when it wakes.
    EnsureServices(scene);
}

}  // namespace tenfold::content
