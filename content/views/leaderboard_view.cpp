/*
 * Builds the leaderboard dialog and the name dialog under one root, and connects them to the
 * LeadershipController on that root. The list dialog hands its texts, row template and scroll
 * content to Ranking, and the player's own panel to CurrentUserRank. In the name dialog, typed
 * text goes to the controller, and an event carrying the name's length updates the OK button. Both
 * dialogs are built active and hidden only once everything is wired.
 */
#include "content/views/leaderboard_view.h"

#include <string>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/views/pop_in.h"
#include "content/views/view_building.h"
#include "content/views/waiting_ring.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "online/current_user_rank.h"
#include "online/name_input.h"
#include "online/name_input_agree_button.h"
#include "online/rank_data.h"
#include "online/ranking.h"
#include "platform/platform.h"
#include "ui/common_button.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

namespace {

using engine::Node;
using engine::Vec2;

// Sets the height of a row made from the template.
constexpr float kRowHeight = 96;

// The leaderboard's texts are dark on the white panel.
engine::Text& PlaceInk(Node& parent, std::string name, Vec2 at, Vec2 size, std::string text,
                       float fontSize) {
    // PlaceInk takes the text after the position and size, PlaceText before them, so the arguments
    // change places here.
    return PlaceText(parent, std::move(name), std::move(text), at, size, fontSize, palette::kInk);
}

// One row: rank, name and score across the list's width.
engine::Prefab RowTemplate() {
    // The function is only stored here and runs for a row when one is made from the template. It
    // captures nothing, so the template does not depend on the dialog's builder still being on the
    // stack.
    return {"RankRow", [](Node& root) {
                root.transform.size = {700, kRowHeight};
                auto& rank = root.AddComponent<RankData>();
                // The three columns fill the row without overlapping: rank from -340 to -240, name
                // from -230 to 190 and score from 190 to 350, which is the edge of a row 700 wide.
                rank._index = &PlaceInk(root, "Index", {-290, 0}, {100, 80}, "", text_size::kBody);
                rank._name = &PlaceInk(root, "Name", {-20, 0}, {420, 80}, "", text_size::kBody);
                rank._point = &PlaceInk(root, "Point", {270, 0}, {160, 80}, "", text_size::kBody);
                // The player's own row turns gold.
                for (engine::Text* t : {rank._index, rank._name, rank._point})
                    Outline(*t, palette::kInk);
            }};
}

// Fills in Ranking's six podium texts. The table holds the addresses of Ranking's own pointer
// fields, so the loop can create each text and store it in the right field.
void BuildPodium(Node& popup, Ranking& ranking) {
    Node& podium = Place(popup, "Podium", {0, 440}, {760, 300});
    PlaceImage(podium, "Icon", sprites::kIconPodium, {0, 40}, {200, 200});
    struct Place3 {
        const char* name;
        float x;
        engine::Text** label;
        engine::Text** score;
    };
    // First place stands in the middle, second on the left and third on the right. The spots are
    // 240 wide and 250 apart, so neighbours keep 10 units between them.
    const Place3 places[] = {{"Top1", 0, &ranking.top1Name, &ranking.top1Score},
                             {"Top2", -250, &ranking.top2Name, &ranking.top2Score},
                             {"Top3", 250, &ranking.top3Name, &ranking.top3Score}};
    for (const auto& p : places) {
        Node& spot = Place(podium, p.name, {p.x, -100}, {240, 120});
        // A long name or score shrinks this far before anything is cut.
        *p.label = &PlaceInk(spot, "Name", {0, 25}, {240, 60}, "-", text_size::kLabel);
        (*p.label)->minFontSize = 22;
        *p.score = &PlaceInk(spot, "Score", {0, -30}, {240, 60}, "0", text_size::kNote);
        (*p.score)->minFontSize = 26;
        Outline(**p.score, palette::kInk);  // gold and peach on the podium
    }
}

// Builds three versions of the player's row, stacked in the same rectangle: ranked, unranked and
// verified. Only the ranked one starts active. Whoever switches them must hide the others, or
// their texts print over each other.
CurrentUserRank& BuildOwnPanel(Node& popup) {
    Node& panel = Place(popup, "CurrentUserRank", {0, -520}, {720, 110});
    AddImage(panel, sprites::kWhite, palette::kOwnRankTint);
    auto& own = panel.AddComponent<CurrentUserRank>();
    Node& have = Place(panel, "HaveRank", {0, 0}, {720, 110});
    own.haveRankObject = &have;
    // Uses the same offsets and sizes as RowTemplate, so the player's row reads in the same
    // columns as the list. Change the two together.
    own._indexHaveRank = &PlaceInk(have, "Index", {-290, 0}, {100, 80}, "", text_size::kBody);
    own._nameHaveRank = &PlaceInk(have, "Name", {-20, 0}, {420, 80}, "", text_size::kBody);
    own._pointHaveRank = &PlaceInk(have, "Point", {270, 0}, {160, 80}, "", text_size::kBody);
    Node& none = Place(panel, "NoRank", {0, 0}, {720, 110});
    own.noRankObject = &none;
    // Without a rank there is no index column, and the name's box takes over part of that space,
    // from -310 to 150.
    own._nameNoRank = &PlaceInk(none, "Name", {-80, 0}, {460, 80}, "", text_size::kBody);
    own._pointNoRank = &PlaceInk(none, "Point", {270, 0}, {160, 80}, "", text_size::kBody);
    none.SetActive(false);
    // The score service's entry: the rank among every player above the name.
    Node& verified = Place(panel, "VerifiedRank", {0, 0}, {720, 110});
    own.verifiedRankObject = &verified;
    // Rank and name share the left side as two lines, each 52 high and set 26 above or below the
    // middle, so they meet without overlapping. Both end at 80 and the score starts at 130.
    own._rankVerified =
        &PlaceInk(verified, "Rank", {-130, 26}, {420, 52}, "", text_size::kSmallLabel);
    own._rankVerified->minFontSize = 24;
    own._nameVerified =
        &PlaceInk(verified, "Name", {-130, -26}, {420, 52}, "", text_size::kCaption);
    own._nameVerified->minFontSize = 24;
    own._pointVerified = &PlaceInk(verified, "Point", {240, 0}, {220, 80}, "", text_size::kBody);
    own._pointVerified->minFontSize = 26;
    verified.SetActive(false);
    return own;
}

// Stacks the popup's parts from the top: title, podium, list, own row and pending note. The list
// ends at -440, the own row covers -575 to -465 and the note -635 to -585, all above the popup's
// edge at -700.
Node& BuildListPopup(Node& root, LeadershipController& control) {
    Node& dialog = PlaceDim(root, "LeaderboardDialog");
    Node& popup = Place(dialog, "LeaderboardPopup", {0, 0}, {860, 1400});
    AddHitImage(popup, sprites::kPanel);
    PlaceInk(popup, "Title", {0, 630}, {700, 100}, "LEADERBOARD", text_size::kLongTitle);
    PlaceCommonButton(popup, "CloseButton", {360, 630}, {110, 110}, sprites::kButtonRoundNormal,
                      sprites::kButtonRoundPressed, {sprites::kIconClose})
        .onClick.push_back([&control] { control.OnDismissLeadership(); });

    auto& ranking = popup.AddComponent<Ranking>();
    BuildPodium(popup, ranking);
    Node& view = Place(popup, "RankList", {0, -60}, {760, 760});
    Node& content = Place(view, "Content", {0, 0}, {0, 0});
    // The anchors run from the view's left edge to its right at half height, so the content takes
    // its width from the view. Its own height stays zero.
    content.transform.anchorMin = {0, 0.5f};
    content.transform.anchorMax = {1, 0.5f};
    ranking.scrollRectRank = &content;
    ranking.rankTemplate = RowTemplate();
    ranking.currentUserRank = &BuildOwnPanel(popup);

    // Centred on the list's own middle, the same spot as the loading ring, so the two are meant to
    // be seen one at a time. Ranking holds this text, while the controller holds the ring.
    ranking.loadError = &PlaceInk(popup, "LoadError", {0, -60}, {700, 200},
                                  "The leaderboard could not be loaded", text_size::kBody);
    ranking.loadError->GetNode().SetActive(false);
    ranking.pendingNote =
        &PlaceInk(popup, "PendingNote", {0, -610}, {720, 50}, "", text_size::kFootnote);
    ranking.pendingNote->GetNode().SetActive(false);

    // Blue: a white ring would vanish on the white panel.
    control.loading = &AddWaitingRing(popup, "Loading", {0, -60}, {140, 140}, palette::kSky);
    return dialog;
}

// Connects the field, the controller and the OK button. The field and the button do not know each
// other: the text goes to the controller, and the button hears only a length through the
// controller's event.
Node& BuildNamePopup(Node& root, LeadershipController& control) {
    Node& dialog = PlaceDim(root, "NameInputDialog");
    Node& popup = Place(dialog, "NameInputPopup", {0, 0}, {820, 640});
    AddHitImage(popup, sprites::kPanel);
    popup.AddComponent<PopIn>();
    PlaceInk(popup, "Title", {0, 230}, {640, 90}, "YOUR NAME", text_size::kGain);
    PlaceInk(popup, "Reason", {0, 158}, {700, 56}, "It shows on the leaderboard",
             text_size::kLabel);
    PlaceCommonButton(popup, "CloseButton", {340, 250}, {100, 100}, sprites::kButtonRoundNormal,
                      sprites::kButtonRoundPressed, {sprites::kIconClose})
        .onClick.push_back([&control] { control.OnCloseNameInputPopup(); });

    Node& fieldNode = Place(popup, "NameField", {0, 50}, {680, 120});
    AddHitImage(fieldNode, sprites::kWhite, palette::kFieldTint);
    auto& field = fieldNode.AddComponent<NameInputField>();
    field.label = &PlaceInk(fieldNode, "Text", {0, 0}, {640, 100}, "", text_size::kButton);
    // From the clock, not the random source, so building the dialog draws no game randomness.
    const auto digits = platform::GetClock().UtcMilliseconds() % 9000 + 1000;
    // The remainder runs from 0 to 8999, so the number runs from 1000 to 9999. It always has four
    // digits, and the default name is always ten characters, such as "Player1000".
    field.defaultText = "Player" + std::to_string(digits);
    // The text is stored first, because the notification takes no argument and the controller has
    // only NameInput to go by.
    field.onValueChanged = [&control](const std::string& text) {
        control.NameInput = text;
        control.OnNameInputValueChange();
    };

    // OK stays grey for a shorter name: the rule is said where the name is typed.
    PlaceInk(popup, "Hint", {0, -45}, {680, 50},
             "At least " + std::to_string(NameInputAgreeButton::kShortestName) + " characters",
             text_size::kHint);

    // Three looks are stacked on one node, and the button gets a pointer to each so that it can
    // swap them. The disabled one alone is passed true, in keeping with a field that starts empty.
    // The label is added last to draw over whichever look shows.
    Node& agreeNode = Place(popup, "AgreeButton", {0, -170}, {420, 130});
    auto& agree = agreeNode.AddComponent<NameInputAgreeButton>();
    agree.normalImage = &AddButtonLook(agreeNode, "Normal", sprites::kButtonNormal, false);
    agree.clickedImage = &AddButtonLook(agreeNode, "Clicked", sprites::kButtonPressed, false);
    agree.disableImage = &AddButtonLook(agreeNode, "Disabled", sprites::kButtonDisabled, true);
    PlaceButtonLabel(agreeNode, "OK", {380, 100}, text_size::kLargeLabel);
    agree.onClick.push_back([&control] { control.OnAgreeNameInputPopup(); });
    // The event is a shared pointer and has to be created before a listener can be added to it.
    control.onNameInputChange = std::make_shared<engine::Event<int>>();
    control.onNameInputChange->Add([&agree](int length) {
        // The length is set before the refresh, which takes no argument and would otherwise judge
        // the previous name.
        agree.NameInputLength = length;
        agree.OnNameInputValueChange();
    });
    return dialog;
}

}  // namespace

// The controller sits on the root, which stays active while the two dialogs under it are hidden.
// The name dialog is built second, so it draws over the list if both are open.
LeadershipController& BuildLeaderboard(Node& canvas) {
    Node& root = PlaceScreen(canvas, "Leaderboard");
    auto& control = root.AddComponent<LeadershipController>();
    control.leaderShipPopup = &BuildListPopup(root, control);
    control.nameInputPopup = &BuildNamePopup(root, control);
    control.leaderShipPopup->SetActive(false);
    control.nameInputPopup->SetActive(false);
    return control;
}

// The button can go under a different parent from the dialogs. Its callback keeps a reference to
// the controller, so the controller must live at least as long as the button can be tapped.
void BuildLeaderboardButton(Node& parent, LeadershipController& controller, Vec2 at) {
    PlaceCommonButton(parent, "LeaderboardButton", at, {130, 130}, sprites::kButtonRoundNormal,
                      sprites::kButtonRoundPressed, {sprites::kIconPodium})
        .onClick.push_back([&controller] { controller.OnShowLeadership(); });
}

}  // namespace tenfold::content
