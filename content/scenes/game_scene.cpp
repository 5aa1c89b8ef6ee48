#include "content/scenes/game_scene.h"

#include "board/grid.h"
#include "board/shape_storage.h"
#include "content/scenes/scene_parts.h"
#include "content/sound/sound_cues.h"
#include "content/views/ads_view.h"
#include "content/views/game_board.h"
#include "content/views/game_layout.h"
#include "content/views/game_over_view.h"
#include "content/views/keys_view.h"
#include "content/views/leaderboard_view.h"
#include "content/views/new_best_view.h"
#include "content/views/praise_view.h"
#include "content/views/progress_view.h"
#include "content/views/rating_view.h"
#include "content/views/rotation_view.h"
#include "content/views/score_view.h"
#include "content/views/settings_view.h"
#include "content/views/tutorial_view.h"
#include "content/views/view_building.h"
#include "economy/key_handler.h"
#include "economy/rotate_handler.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "online/leadership_controller.h"
#include "online/verified_scores.h"
#include "session/celebration_queue.h"
#include "session/combo_controller.h"
#include "session/game_haptics.h"
#include "session/game_sound_manager.h"
#include "session/new_best_animation.h"
#include "session/praise_word.h"
#include "session/settings_control.h"
#include "session/tutorial_controller.h"

namespace tenfold::content {

void BuildGameScene(engine::Scene& scene) {
    engine::Node& canvas = BuildCanvas(scene);
    BuildGameManager(canvas);
    // Before the board: a fresh game is dealt from the score service's seed.
    canvas.AddChild("VerifiedGame").AddComponent<VerifiedGame>();
    BuildSoundPlayer(canvas).GetNode().AddComponent<SoundCues>();
    canvas.AddChild("GameHaptics").AddComponent<GameHaptics>();
    BuildGameBoard(canvas);
    ComboController& combo = BuildScoreArea(canvas);
    if (engine::Node* grid = canvas.FindDeep("Grid"))
        if (auto* board = grid->GetComponent<Grid>()) board->comboController = &combo;
    // Before the celebration and the tutorial, so the hand draws over the rotate button.
    RotateHandler& rotate = BuildRotationView(canvas);
    if (engine::Node* grid = canvas.FindDeep("Grid"))
        if (auto* board = grid->GetComponent<Grid>()) board->rotateButton = &rotate.GetNode();
    KeyHandler& keys = BuildKeysView(canvas);
    // After the score keeper: the bar reads the score it has just added.
    // The new-best emblem, the combo badge and the bar's chests and cups share the board's
    // middle: they take turns, and the end of the game cuts them short.
    auto& celebrations = canvas.AddChild("Celebrations").AddComponent<CelebrationQueue>();
    BuildProgressArea(canvas, keys.keyUI ? &keys.keyUI->GetNode() : &keys.GetNode(), &celebrations);
    BuildNewBestView(canvas);
    PraiseWord& praise = BuildPraiseView(canvas, celebrations);
    if (engine::Node* grid = canvas.FindDeep("Grid"))
        if (auto* board = grid->GetComponent<Grid>()) board->praiseWord = &praise;
    combo.celebrations = &celebrations;
    if (engine::Node* best = canvas.FindDeep("NewBestAnimation"))
        if (auto* emblem = best->GetComponent<NewBestAnimation>())
            emblem->celebrations = &celebrations;
    TutorialController& tutorial = BuildTutorialView(canvas);
    if (engine::Node* grid = canvas.FindDeep("Grid"))
        if (auto* board = grid->GetComponent<Grid>()) tutorial.shapeStorage = board->shapeStorage;
    tutorial.celebrations = &celebrations;
    BuildCasePanel(canvas);
    BuildGameOverView(canvas).celebrations = &celebrations;
    BuildRatingView(canvas);
    SettingsControl& settings = BuildSettings(canvas);
    LeadershipController& leaderboard = BuildLeaderboard(canvas);
    settings.leadershipController = [&leaderboard] { leaderboard.OnShowLeadership(); };
    // Every dim over every button; the rating prompt over the result, the leaderboard over the
    // settings.
    StackDialogs(canvas, {"MoreRotate", "RotationBoard", "OpenCase", "GameOverView", "Rating",
                          "Settings", "Leaderboard"});
    // The ad layer fills the video and network hooks of the views built above.
    BuildAds(canvas);
    OutlineLightTexts(canvas);
    AnchorBars(canvas, {"HighScore", "Keys", "AddKeyAnimation", "SettingsButton"},
               {"RotateButton", "RotateRemoveKey", "MoreRotateButton", "CaseLight", "CaseButton"});
    // Every button a thumb can hit, whatever the size of its art.
    EnsureTouchAreas(canvas);
    // Last: a wide window lays the finished views out beside the board.
    BuildGameLayout(canvas);
    EnsureServices(scene);
}

}  // namespace tenfold::content
