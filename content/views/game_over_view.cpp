#include "content/views/game_over_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/dialog_building.h"
#include "content/views/game_board.h"
#include "content/views/waiting_ring.h"
#include "core/dialog_dim.h"
#include "engine/image.h"
#include "engine/text.h"
#include "session/revive_click.h"
#include "session/revive_manager.h"
#include "ui/common_button.h"

namespace tenfold::content {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kInk{0.22f, 0.25f, 0.4f, 1};
constexpr Color kGold{1.0f, 0.72f, 0.2f, 1};

// One look of a button: its background with an optional icon on top.
engine::Image& AddLook(Node& button, std::string name, std::string_view background,
                       std::string_view icon, bool shown) {
    const Vec2 size = button.transform.size;
    Node& look = Place(button, std::move(name), {0, 0}, size);
    engine::Image& image = AddImage(look, background, true);
    if (!icon.empty()) AddImage(Place(look, "Icon", {0, 0}, size * 0.5f), icon, false);
    look.SetActive(shown);
    return image;
}

CommonButton& AddRoundButton(Node& parent, std::string name, Vec2 at, std::string_view icon) {
    Node& node = Place(parent, std::move(name), at, {200, 200});
    auto& button = node.AddComponent<CommonButton>();
    button.normalImage = &AddLook(node, "Normal", sprites::kButtonRoundNormal, icon, true);
    button.clickedImage = &AddLook(node, "Clicked", sprites::kButtonRoundPressed, icon, false);
    return button;
}

ReviveClick& AddReviveButton(Node& parent, std::string name, std::string label, Vec2 at, Vec2 size,
                             std::string_view background, float fontSize) {
    Node& node = Place(parent, std::move(name), at, size);
    AddImage(node, background, true);
    AddText(node, "Text", std::move(label), {0, 4}, size * 0.9f, fontSize, Color::White());
    return node.AddComponent<ReviveClick>();
}

Node& AddDim(Node& parent, std::string name) {
    Node& dim = PlaceScreen(parent, std::move(name));
    AddImage(dim, sprites::kDim, true);
    return dim;
}

void BuildBanner(Node& root, GameOverPopup& popup) {
    Node& banner = Place(root, "NoMoves", kBoardCentre, {940, 240});
    // Starts transparent: the end of the game fades it in.
    popup.noMoves = &AddImage(banner, sprites::kPanel, false, {0.2f, 0.23f, 0.42f, 0});
    AddText(banner, "Text", "NO MORE MOVES", {0, 4}, {880, 160}, 76, {1, 1, 1, 0});
    banner.SetActive(false);
}

void BuildResultDialog(Node& root, GameOverPopup& popup) {
    Node& dialog = PlaceScreen(root, "GameOverDialog");
    AddImage(dialog, sprites::kDim, true);
    popup.gameOverPopup = &dialog;

    Node& panel = Place(dialog, "GameOverPopup", {0, 0}, {820, 1080});
    AddImage(panel, sprites::kPanel, true);
    AddText(panel, "Title", "GAME OVER", {0, 430}, {760, 120}, 84, kInk);
    AddImage(Place(panel, "Cup", {0, 270}, {170, 170}), sprites::kIconCup, false);
    AddText(panel, "BestLabel", "BEST", {0, 150}, {600, 70}, 48, kGold);
    popup.highScoreText = &AddText(panel, "HighScoreText", "0", {0, 70}, {700, 110}, 92, kGold);
    AddText(panel, "ScoreLabel", "SCORE", {0, -60}, {600, 70}, 48, kInk);
    popup.scoreText = &AddText(panel, "ScoreText", "0", {0, -150}, {700, 130}, 120, kInk);

    AddRoundButton(panel, "HomeButton", {-160, -370}, sprites::kIconHome)
        .onClick.push_back([&popup] { popup.OnBackHome(); });
    AddRoundButton(panel, "ReplayButton", {160, -370}, sprites::kIconRestart)
        .onClick.push_back([&popup] { popup.OnReplayGame(); });
    dialog.SetActive(false);
}

void BuildReviveOffer(Node& root, ReviveManager& revive) {
    // Beside the offer, which pops in whole: the dim must cover the screen from the start.
    Node& dim = AddDim(root, "ReviveDim");
    dim.SetActive(false);
    Node& offer = PlaceScreen(root, "ReviveOffer");
    offer.AddComponent<DialogDim>().dim = &dim;
    Node& panel = Place(offer, "Panel", {0, 0}, {820, 1020});
    AddImage(panel, sprites::kPanel, true);
    AddText(panel, "Title", "CONTINUE?", {0, 400}, {760, 120}, 84, kInk);

    Node& ring = Place(panel, "Ring", {0, 110}, {380, 380});
    AddImage(ring, sprites::kRing, false, {0.85f, 0.87f, 0.93f, 1});
    Node& fill = Place(ring, "Fill", {0, 0}, {380, 380});
    engine::Image& progress = AddImage(fill, sprites::kRing, false, kGold);
    progress.fillMethod = engine::FillMethod::Radial360;
    progress.fillOrigin = static_cast<int>(engine::FillOrigin::Top);
    revive.progressCountDown = &progress;
    revive.textCountDown = &AddText(ring, "CountDown", "5", {0, 0}, {300, 220}, 160, kInk);

    ReviveClick& watch = AddReviveButton(panel, "WatchButton", "REVIVE", {0, -210}, {560, 140},
                                         sprites::kButtonNormal, 60);
    watch.onClick.push_back([&revive] { revive.OnShowRewardedVideoAds(); });
    AddImage(Place(watch.GetNode(), "Icon", {-200, 4}, {80, 80}), sprites::kIconPlay, false);
    AddReviveButton(panel, "NoThanksButton", "NO THANKS", {0, -380}, {420, 110},
                    sprites::kButtonBlueNormal, 46)
        .onClick.push_back([&revive] { revive.NoThanks(); });
    revive.revivePopup = &offer;
    offer.SetActive(false);
}

void BuildVideoRequest(Node& root, ReviveManager& revive) {
    Node& frame = AddDim(root, "RequestAdsFrame");
    revive.requestAdsFrame = &frame;
    frame.SetActive(false);

    Node& loading = Place(root, "RequestAdsLoading", {0, 0}, {300, 300});
    AddWaitingRing(loading, "Ring", {0, 0}, {300, 300}, {1, 1, 1, 0.9f});
    AddText(loading, "Text", "LOADING", {0, -230}, {500, 80}, 52, Color::White());
    revive.requestAdsLoading = &loading;
    loading.SetActive(false);

    Node& failed = Place(root, "RequestFailedPopup", {0, 0}, {780, 560});
    AddImage(failed, sprites::kPanel, true);
    AddText(failed, "Title", "NO VIDEO", {0, 170}, {700, 110}, 76, kInk);
    AddText(failed, "Message", "No video is available right now.", {0, 40}, {700, 80}, 40, kInk);
    AddReviveButton(failed, "OkButton", "OK", {0, -150}, {360, 130}, sprites::kButtonNormal, 60)
        .onClick.push_back([&revive] { revive.OnRequestAdsFailOkClick(); });
    revive.requestFailedPopup = &failed;
    failed.SetActive(false);
}

}  // namespace

GameOverPopup& BuildGameOverView(Node& parent) {
    // Always active: the components' routines must outlive every dialog they hide.
    Node& root = PlaceScreen(parent, "GameOverView");
    auto& popup = root.AddComponent<GameOverPopup>();
    // Its own node: a second manager destroys only its own object.
    auto& revive = Place(root, "ReviveManager", {0, 0}, {0, 0}).AddComponent<ReviveManager>();
    // First, so the banner and the dialogs draw over it; clear, so the board still shows.
    Node& blocker = PlaceScreen(root, "InputBlocker");
    AddImage(blocker, sprites::kWhite, true, Color::Clear());
    blocker.SetActive(false);
    popup.inputBlocker = &blocker;
    BuildBanner(root, popup);
    BuildResultDialog(root, popup);
    BuildReviveOffer(root, revive);
    BuildVideoRequest(root, revive);
    return popup;
}

}  // namespace tenfold::content
