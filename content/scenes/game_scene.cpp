#include "content/scenes/game_scene.h"

#include "board/grid.h"
#include "content/game_board.h"
#include "content/new_best_view.h"
#include "content/scenes/scene_parts.h"
#include "content/score_view.h"
#include "content/settings_view.h"
#include "content/tutorial_view.h"
#include "engine/node.h"
#include "engine/scene.h"

namespace tenfold::content {

void BuildGameScene(engine::Scene& scene) {
    engine::Node& canvas = BuildCanvas(scene);
    BuildGameManager(canvas);
    BuildSoundPlayer(canvas);
    BuildGameBoard(canvas);
    ComboController& combo = BuildScoreArea(canvas);
    if (engine::Node* grid = canvas.FindDeep("Grid"))
        if (auto* board = grid->GetComponent<Grid>()) board->comboController = &combo;
    BuildNewBestView(canvas);
    BuildTutorialView(canvas);
    // The settings dialog draws over everything else.
    BuildSettings(canvas);
    EnsureServices(scene);
}

}  // namespace tenfold::content
