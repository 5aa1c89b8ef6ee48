#include "content/scenes/home_scene.h"

#include <string>

#include "content/art/sprite_names.h"
#include "content/scenes/scene_parts.h"
#include "content/views/ads_view.h"
#include "content/views/checkin_view.h"
#include "content/views/home_case_view.h"
#include "content/views/leaderboard_view.h"
#include "content/views/view_building.h"
#include "core/home_play_action.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "online/leadership_controller.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {
namespace {

void BuildPlayButton(engine::Node& canvas) {
    constexpr engine::Vec2 kSize{520, 180};
    engine::Node& button = canvas.AddChild("PlayButton");
    button.transform.localPosition = {0, -420, 0};
    button.transform.size = kSize;
    auto& action = button.AddComponent<HomePlayAction>();
    action.normalImage = &AddButtonLook(button, "Normal", sprites::kButtonNormal, true);
    action.clickedImage = &AddButtonLook(button, "Clicked", sprites::kButtonPressed, false);
    PlaceImage(button, "Icon", sprites::kIconPlay, {0, 0}, {110, 110});
}

// The game's name over a mosaic of blocks: two rows of five, one line short of a clear.
void BuildTitle(engine::Node& canvas) {
    engine::Node& title = canvas.AddChild("Title");
    title.transform.localPosition = {0, 420, 0};
    title.transform.size = {900, 600};
    const std::string_view colours[] = {
        sprites::kBlockRed,  sprites::kBlockOrange, sprites::kBlockYellow, sprites::kBlockGreen,
        sprites::kBlockCyan, sprites::kBlockBlue,   sprites::kBlockViolet, sprites::kBlockPink,
        sprites::kBlockRed,  sprites::kBlockOrange};
    for (int i = 0; i < 10; ++i) {
        if (i == 7) continue;  // the gap the player is invited to fill
        PlaceImage(title, "Block" + std::to_string(i), colours[i],
                   {static_cast<float>(i % 5 - 2) * 128.0f, i < 5 ? 64.0f : -64.0f}, {118, 118});
    }
    PlaceText(title, "Name", "TENFOLD", {0, 270}, {1000, 200}, text_size::kDisplay);
    // The motto in regular weight, a little softer than the name.
    PlaceText(title, "Motto", "Fill a row or a column to clear it", {0, -210}, {1000, 80},
              text_size::kSmallButton, palette::WithAlpha(palette::kWhite, 0.85f))
        .bold = false;
}

}  // namespace

void BuildHomeScene(engine::Scene& scene) {
    engine::Node& canvas = BuildCanvas(scene);
    BuildGameManager(canvas);
    BuildSoundPlayer(canvas);
    BuildTitle(canvas);
    BuildPlayButton(canvas);
    BuildHomeCasePanel(canvas);
    BuildCheckin(canvas);
    BuildLeaderboardButton(canvas, BuildLeaderboard(canvas), {430, 860});
    // Every dim over every button (the calendar's button sits under its own dim); the case
    // opening over the calendar's button, the leaderboard over everything.
    StackDialogs(canvas, {"Checkin", "OpenCase", "Leaderboard"});
    // The ad layer fills the video and network hooks of the views built above.
    BuildAds(canvas);
    OutlineLightTexts(canvas);
    AnchorBars(canvas, {"CheckinButton", "LeaderboardButton"}, {});
    // Every button a thumb can hit, whatever the size of its art.
    EnsureTouchAreas(canvas);
    // Last: it moves itself out of the scene's roots when it wakes.
    EnsureServices(scene);
}

}  // namespace tenfold::content
