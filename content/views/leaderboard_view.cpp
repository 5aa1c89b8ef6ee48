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

namespace tenfold::content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;

constexpr Color kInk{0.22f, 0.25f, 0.4f, 1};
constexpr float kRowHeight = 96;

engine::Image& AddImage(Node& node, std::string_view sprite, bool raycast) {
    auto& image = node.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.raycastTarget = raycast;
    return image;
}

engine::Text& AddText(Node& parent, std::string name, Vec2 at, Vec2 size, std::string text,
                      float fontSize, Color color = kInk) {
    auto& t = Place(parent, std::move(name), at, size).AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = true;
    t.color = color;
    return t;
}

engine::Image& AddLook(Node& button, std::string name, std::string_view background,
                       std::string_view icon, bool shown) {
    const Vec2 size = button.transform.size;
    Node& look = Place(button, std::move(name), {0, 0}, size);
    engine::Image& image = AddImage(look, background, true);
    if (!icon.empty()) AddImage(Place(look, "Icon", {0, 0}, size * 0.55f), icon, false);
    look.SetActive(shown);
    return image;
}

CommonButton& AddButton(Node& parent, std::string name, Vec2 at, Vec2 size, std::string_view normal,
                        std::string_view pressed, std::string_view icon) {
    Node& node = Place(parent, std::move(name), at, size);
    auto& button = node.AddComponent<CommonButton>();
    button.normalImage = &AddLook(node, "Normal", normal, icon, true);
    button.clickedImage = &AddLook(node, "Clicked", pressed, icon, false);
    return button;
}

// One row: rank, name and score across the list's width.
engine::Prefab RowTemplate() {
    return {"RankRow", [](Node& root) {
                root.transform.size = {700, kRowHeight};
                auto& rank = root.AddComponent<RankData>();
                rank._index = &AddText(root, "Index", {-290, 0}, {100, 80}, "", 44);
                rank._name = &AddText(root, "Name", {-20, 0}, {420, 80}, "", 44);
                rank._point = &AddText(root, "Point", {270, 0}, {160, 80}, "", 44);
                // The player's own row turns gold.
                for (engine::Text* t : {rank._index, rank._name, rank._point}) Outline(*t, kInk);
            }};
}

void BuildPodium(Node& popup, Ranking& ranking) {
    Node& podium = Place(popup, "Podium", {0, 440}, {760, 300});
    AddImage(Place(podium, "Icon", {0, 40}, {200, 200}), sprites::kIconPodium, false);
    struct Place3 {
        const char* name;
        float x;
        engine::Text** label;
        engine::Text** score;
    };
    const Place3 places[] = {{"Top1", 0, &ranking.top1Name, &ranking.top1Score},
                             {"Top2", -250, &ranking.top2Name, &ranking.top2Score},
                             {"Top3", 250, &ranking.top3Name, &ranking.top3Score}};
    for (const auto& p : places) {
        Node& spot = Place(podium, p.name, {p.x, -100}, {240, 120});
        // A long name or score shrinks this far before anything is cut.
        *p.label = &AddText(spot, "Name", {0, 25}, {240, 60}, "-", 38);
        (*p.label)->minFontSize = 22;
        *p.score = &AddText(spot, "Score", {0, -30}, {240, 60}, "0", 42);
        (*p.score)->minFontSize = 26;
        Outline(**p.score, kInk);  // gold and peach on the podium
    }
}

CurrentUserRank& BuildOwnPanel(Node& popup) {
    Node& panel = Place(popup, "CurrentUserRank", {0, -520}, {720, 110});
    AddImage(panel, sprites::kWhite, false).color = {0.9f, 0.92f, 1, 1};
    auto& own = panel.AddComponent<CurrentUserRank>();
    Node& have = Place(panel, "HaveRank", {0, 0}, {720, 110});
    own.haveRankObject = &have;
    own._indexHaveRank = &AddText(have, "Index", {-290, 0}, {100, 80}, "", 44);
    own._nameHaveRank = &AddText(have, "Name", {-20, 0}, {420, 80}, "", 44);
    own._pointHaveRank = &AddText(have, "Point", {270, 0}, {160, 80}, "", 44);
    Node& none = Place(panel, "NoRank", {0, 0}, {720, 110});
    own.noRankObject = &none;
    own._nameNoRank = &AddText(none, "Name", {-80, 0}, {460, 80}, "", 44);
    own._pointNoRank = &AddText(none, "Point", {270, 0}, {160, 80}, "", 44);
    none.SetActive(false);
    return own;
}

Node& BuildListPopup(Node& root, LeadershipController& control) {
    Node& dialog = PlaceScreen(root, "LeaderboardDialog");
    AddImage(dialog, sprites::kDim, true);
    Node& popup = Place(dialog, "LeaderboardPopup", {0, 0}, {860, 1400});
    AddImage(popup, sprites::kPanel, true);
    AddText(popup, "Title", {0, 630}, {700, 100}, "LEADERBOARD", 68);
    AddButton(popup, "CloseButton", {360, 630}, {110, 110}, sprites::kButtonRoundNormal,
              sprites::kButtonRoundPressed, sprites::kIconClose)
        .onClick.push_back([&control] { control.OnDismissLeadership(); });

    auto& ranking = popup.AddComponent<Ranking>();
    BuildPodium(popup, ranking);
    Node& view = Place(popup, "RankList", {0, -60}, {760, 760});
    Node& content = Place(view, "Content", {0, 0}, {0, 0});
    content.transform.anchorMin = {0, 0.5f};
    content.transform.anchorMax = {1, 0.5f};
    ranking.scrollRectRank = &content;
    ranking.rankTemplate = RowTemplate();
    ranking.currentUserRank = &BuildOwnPanel(popup);

    ranking.loadError = &AddText(popup, "LoadError", {0, -60}, {700, 200},
                                 "The leaderboard could not be loaded", 44);
    ranking.loadError->GetNode().SetActive(false);

    // Blue: a white ring would vanish on the white panel.
    control.loading =
        &AddWaitingRing(popup, "Loading", {0, -60}, {140, 140}, {0.35f, 0.5f, 0.95f, 1});
    return dialog;
}

Node& BuildNamePopup(Node& root, LeadershipController& control) {
    Node& dialog = PlaceScreen(root, "NameInputDialog");
    AddImage(dialog, sprites::kDim, true);
    Node& popup = Place(dialog, "NameInputPopup", {0, 0}, {820, 640});
    AddImage(popup, sprites::kPanel, true);
    popup.AddComponent<PopIn>();
    AddText(popup, "Title", {0, 230}, {640, 90}, "YOUR NAME", 64);
    AddText(popup, "Reason", {0, 158}, {700, 56}, "It shows on the leaderboard", 38);
    AddButton(popup, "CloseButton", {340, 250}, {100, 100}, sprites::kButtonRoundNormal,
              sprites::kButtonRoundPressed, sprites::kIconClose)
        .onClick.push_back([&control] { control.OnCloseNameInputPopup(); });

    Node& fieldNode = Place(popup, "NameField", {0, 50}, {680, 120});
    AddImage(fieldNode, sprites::kWhite, true).color = {0.93f, 0.94f, 1, 1};
    auto& field = fieldNode.AddComponent<NameInputField>();
    field.label = &AddText(fieldNode, "Text", {0, 0}, {640, 100}, "", 52);
    // From the clock, not the random source, so building the dialog draws no game randomness.
    const auto digits = platform::GetClock().UtcMilliseconds() % 9000 + 1000;
    field.defaultText = "Player" + std::to_string(digits);
    field.onValueChanged = [&control](const std::string& text) {
        control.NameInput = text;
        control.OnNameInputValueChange();
    };

    // OK stays grey for a shorter name: the rule is said where the name is typed.
    AddText(popup, "Hint", {0, -45}, {680, 50},
            "At least " + std::to_string(NameInputAgreeButton::kShortestName) + " characters", 34);

    Node& agreeNode = Place(popup, "AgreeButton", {0, -170}, {420, 130});
    auto& agree = agreeNode.AddComponent<NameInputAgreeButton>();
    agree.normalImage = &AddLook(agreeNode, "Normal", sprites::kButtonNormal, {}, false);
    agree.clickedImage = &AddLook(agreeNode, "Clicked", sprites::kButtonPressed, {}, false);
    agree.disableImage = &AddLook(agreeNode, "Disabled", sprites::kButtonDisabled, {}, true);
    AddText(agreeNode, "Text", {0, 4}, {380, 100}, "OK", 56, Color::White());
    agree.onClick.push_back([&control] { control.OnAgreeNameInputPopup(); });
    control.onNameInputChange = std::make_shared<engine::Event<int>>();
    control.onNameInputChange->Add([&agree](int length) {
        agree.NameInputLength = length;
        agree.OnNameInputValueChange();
    });
    return dialog;
}

}  // namespace

LeadershipController& BuildLeaderboard(Node& canvas) {
    Node& root = PlaceScreen(canvas, "Leaderboard");
    auto& control = root.AddComponent<LeadershipController>();
    control.leaderShipPopup = &BuildListPopup(root, control);
    control.nameInputPopup = &BuildNamePopup(root, control);
    control.leaderShipPopup->SetActive(false);
    control.nameInputPopup->SetActive(false);
    return control;
}

void BuildLeaderboardButton(Node& parent, LeadershipController& controller, Vec2 at) {
    AddButton(parent, "LeaderboardButton", at, {130, 130}, sprites::kButtonRoundNormal,
              sprites::kButtonRoundPressed, sprites::kIconPodium)
        .onClick.push_back([&controller] { controller.OnShowLeadership(); });
}

}  // namespace tenfold::content
