/*
 * Builds the hidden screens for the end of a game and wires their buttons to two components.
 * GameOverPopup sits on the view's root and gets the banner, the result dialog and the input
 * blocker; ReviveManager sits on a child node and gets the revive offer and the video request
 * screens. Each builder stores pointers to the nodes it creates in one of these components, and
 * the button callbacks capture that component by reference. Both components must therefore exist
 * before the builders run. The order of the builders also sets what draws over what.
 */
#include "content/views/game_over_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/game_board.h"
#include "content/views/view_building.h"
#include "content/views/waiting_ring.h"
#include "core/dialog_dim.h"
#include "engine/image.h"
#include "engine/text.h"
#include "session/revive_click.h"
#include "session/revive_manager.h"
#include "ui/common_button.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {
namespace {

using engine::Node;
using engine::Vec2;

// Round, with the icon on half of it.
CommonButton& PlaceRoundButton(Node& parent, std::string name, Vec2 at, std::string_view icon) {
    // The 0.5 sizes the icon to half the button, so about 100 of the 200 units.
    return PlaceCommonButton(parent, std::move(name), at, {200, 200}, sprites::kButtonRoundNormal,
                             sprites::kButtonRoundPressed, {icon, 0.5f});
}

// Makes a button that reports through ReviveClick rather than CommonButton, and returns the
// component so that the caller can append its own callback. The label's box is 0.9 of the button
// each way: a 560 by 140 button gives its text 504 by 126.
ReviveClick& AddReviveButton(Node& parent, std::string name, std::string label, Vec2 at, Vec2 size,
                             std::string_view background, float fontSize) {
    Node& node = Place(parent, std::move(name), at, size);
    AddHitImage(node, background);
    PlaceButtonLabel(node, std::move(label), size * 0.9f, fontSize);
    return node.AddComponent<ReviveClick>();
}

// The node's name and place both matter to GameLayout, which finds "NoMoves" by name and moves it
// by its offset from kBoardCentre. That offset is zero here, so the banner lands exactly on the
// board's middle in landscape too.
void BuildBanner(Node& root, GameOverPopup& popup) {
    Node& banner = Place(root, "NoMoves", kBoardCentre, {940, 240});
    // Starts transparent: the end of the game fades it in.
    popup.noMoves =
        &AddImage(banner, sprites::kPanel, palette::WithAlpha(palette::kNoMovesNavy, 0));
    // The text starts as transparent as the panel behind it. The popup is given only the panel's
    // image, so code that fades the text has to reach it as a child of the banner.
    PlaceText(banner, "Text", "NO MORE MOVES", {0, 4}, {880, 160}, text_size::kNotice,
              palette::WithAlpha(palette::kWhite, 0));
    // Inactive as well as transparent, so showing the banner takes both steps: activate the node,
    // then raise the alpha.
    banner.SetActive(false);
}

// The popup keeps the dim itself as its dialog, with the panel inside, so one switch shows or
// hides both. The two score texts hold "0" only until the popup writes to them through its
// pointers.
void BuildResultDialog(Node& root, GameOverPopup& popup) {
    Node& dialog = PlaceDim(root, "GameOverDialog");
    popup.gameOverPopup = &dialog;

    // Children are placed from the panel's middle, so its edges are at 410 across and 540 up and
    // down. The round buttons at -370 reach down to -470, which leaves 70 units below them.
    Node& panel = Place(dialog, "GameOverPopup", {0, 0}, {820, 1080});
    AddHitImage(panel, sprites::kPanel);
    PlaceText(panel, "Title", "GAME OVER", {0, 430}, {760, 120}, text_size::kDialogTitle,
              palette::kInk);
    PlaceImage(panel, "Cup", sprites::kIconCup, {0, 270}, {170, 170});
    PlaceText(panel, "BestLabel", "BEST", {0, 150}, {600, 70}, text_size::kHeading,
              palette::kDialogGold);
    popup.highScoreText = &PlaceText(panel, "HighScoreText", "0", {0, 70}, {700, 110},
                                     text_size::kResultBest, palette::kDialogGold);
    PlaceText(panel, "ScoreLabel", "SCORE", {0, -60}, {600, 70}, text_size::kHeading,
              palette::kInk);
    popup.scoreText = &PlaceText(panel, "ScoreText", "0", {0, -150}, {700, 130},
                                 text_size::kHeadline, palette::kInk);

    // The two buttons are 200 wide and stand 160 either side of the middle, so 120 units separate
    // them.
    PlaceRoundButton(panel, "HomeButton", {-160, -370}, sprites::kIconHome)
        .onClick.push_back([&popup] { popup.OnBackHome(); });
    PlaceRoundButton(panel, "ReplayButton", {160, -370}, sprites::kIconRestart)
        .onClick.push_back([&popup] { popup.OnReplayGame(); });
    dialog.SetActive(false);
}

// Builds the offer out of two siblings, the dim first so that it draws underneath. Hiding the
// offer would not hide a sibling, which is why the offer carries a DialogDim pointing at the dim.
void BuildReviveOffer(Node& root, ReviveManager& revive) {
    // Beside the offer, which pops in whole: the dim must cover the screen from the start.
    Node& dim = PlaceDim(root, "ReviveDim");
    dim.SetActive(false);
    Node& offer = PlaceScreen(root, "ReviveOffer");
    offer.AddComponent<DialogDim>().dim = &dim;
    Node& panel = Place(offer, "Panel", {0, 0}, {820, 1020});
    AddHitImage(panel, sprites::kPanel);
    PlaceText(panel, "Title", "CONTINUE?", {0, 400}, {760, 120}, text_size::kDialogTitle,
              palette::kInk);

    // The gold ring lies exactly over a grey one of the same size, so the part of the circle that
    // the radial fill leaves out shows grey. The countdown text is a child of the ring, built
    // after the fill, and so draws over both.
    Node& ring = Place(panel, "Ring", {0, 110}, {380, 380});
    AddImage(ring, sprites::kRing, palette::kRingGrey);
    Node& fill = Place(ring, "Fill", {0, 0}, {380, 380});
    engine::Image& progress = AddImage(fill, sprites::kRing, palette::kDialogGold);
    progress.fillMethod = engine::FillMethod::Radial360;
    progress.fillOrigin = static_cast<int>(engine::FillOrigin::Top);
    revive.progressCountDown = &progress;
    revive.textCountDown = &PlaceText(ring, "CountDown", "5", {0, 0}, {300, 220},
                                      text_size::kCountdown, palette::kInk);

    // REVIVE covers -280 to -140 and NO THANKS -435 to -325, so 45 units keep a tap meant for one
    // off the other.
    ReviveClick& watch = AddReviveButton(panel, "WatchButton", "REVIVE", {0, -210}, {560, 140},
                                         sprites::kButtonNormal, text_size::kCounter);
    watch.onClick.push_back([&revive] { revive.OnShowRewardedVideoAds(); });
    PlaceImage(watch.GetNode(), "Icon", sprites::kIconPlay, {-200, 4}, {80, 80});
    AddReviveButton(panel, "NoThanksButton", "NO THANKS", {0, -380}, {420, 110},
                    sprites::kButtonBlueNormal, text_size::kSmallButton)
        .onClick.push_back([&revive] { revive.NoThanks(); });
    revive.revivePopup = &offer;
    offer.SetActive(false);
}

// The dim is a sibling of the spinner and the failure message, not their parent. Each of the three
// has its own pointer in the manager, so the dim can stay up while one gives way to the other. It
// is built first to lie beneath both.
void BuildVideoRequest(Node& root, ReviveManager& revive) {
    Node& frame = PlaceDim(root, "RequestAdsFrame");
    revive.requestAdsFrame = &frame;
    frame.SetActive(false);

    Node& loading = Place(root, "RequestAdsLoading", {0, 0}, {300, 300});
    AddWaitingRing(loading, "Ring", {0, 0}, {300, 300}, palette::WithAlpha(palette::kWhite, 0.9f));
    PlaceText(loading, "Text", "LOADING", {0, -230}, {500, 80}, text_size::kButton);
    revive.requestAdsLoading = &loading;
    loading.SetActive(false);

    Node& failed = Place(root, "RequestFailedPopup", {0, 0}, {780, 560});
    AddHitImage(failed, sprites::kPanel);
    PlaceText(failed, "Title", "NO VIDEO", {0, 170}, {700, 110}, text_size::kNotice, palette::kInk);
    PlaceText(failed, "Message", "No video is available right now.", {0, 40}, {700, 80},
              text_size::kCaption, palette::kInk);
    // Closing the message is left to the manager, which holds all three nodes; the callback hides
    // nothing itself.
    AddReviveButton(failed, "OkButton", "OK", {0, -150}, {360, 130}, sprites::kButtonNormal,
                    text_size::kCounter)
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
    // The clear image is still a hit image, so it takes taps without being seen. Without an image
    // the node would have nothing to hit.
    AddHitImage(blocker, sprites::kWhite, palette::kClear);
    blocker.SetActive(false);
    popup.inputBlocker = &blocker;
    // Later siblings draw over earlier ones. The video request comes last because it is started
    // from the revive offer and its dim has to cover that offer.
    BuildBanner(root, popup);
    BuildResultDialog(root, popup);
    BuildReviveOffer(root, revive);
    BuildVideoRequest(root, revive);
    return popup;
}

}  // namespace tenfold::content
