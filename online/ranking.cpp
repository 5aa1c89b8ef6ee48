#include "online/ranking.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "engine/engine.h"
#include "online/firebase_data_hanlder.h"
#include "online/rank_data.h"

namespace tenfold {
namespace {

constexpr engine::Color kGold{1, 0.8392157f, 0, 1};
constexpr engine::Color kPodium{1, 0.7764706f, 0.572549f, 1};

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

void SetColor(engine::Text* label, engine::Color color) {
    if (label) label->color = color;
}

// Rows waiting for their end-of-frame destroy no longer count.
std::vector<engine::Node*> LiveChildren(const engine::Node& content) {
    std::vector<engine::Node*> children;
    for (std::size_t i = 0; i < content.ChildCount(); ++i)
        if (!content.Child(i).IsDestroying()) children.push_back(&content.Child(i));
    return children;
}

}  // namespace

UserData Ranking::GetCurrentUserRank() {
    const GameData& record = GameManager::CurrentGameData();
    const std::int64_t best = std::max<std::int64_t>(record.highScore, 0);
    return {record.userId, record.userName, static_cast<std::uint64_t>(best)};
}

void Ranking::UpdateRanking(std::vector<UserData> list) {
    for (engine::Node* row : _rankObjects) row->Destroy();
    _rankObjects.clear();

    const UserData current = GetCurrentUserRank();
    auto own = std::find_if(list.begin(), list.end(),
                            [&](const UserData& u) { return u.ID == current.ID; });
    if (own != list.end())
        *own = current;  // the local best wins over the stored one
    else
        list.push_back(current);
    std::stable_sort(list.begin(), list.end(),
                     [](const UserData& a, const UserData& b) { return a.Point > b.Point; });
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const UserData& u) { return u.ID == current.ID; });
    const int rankIndex = found == list.end() ? -1 : static_cast<int>(found - list.begin());

    FirebaseDataHanlder& data = FirebaseDataHanlder::Instance(GetEngine());
    if (rankIndex >= 0 && rankIndex <= 9) data.SendData(current);
    for (std::size_t i = 10; i < list.size(); ++i) data.DeleteData(list[i]);
    if (list.size() > 10) list.resize(10);

    engine::Text* names[] = {top1Name, top2Name, top3Name};
    engine::Text* scores[] = {top1Score, top2Score, top3Score};
    for (std::size_t i = 0; i < 3 && i < list.size(); ++i) {
        SetText(names[i], list[i].Name.value_or(std::string()));
        SetText(scores[i], std::to_string(list[i].Point));
    }
    if (rankIndex >= 0 && rankIndex <= 2)
        for (int i = 0; i < 3; ++i) SetColor(scores[i], i == rankIndex ? kGold : kPodium);

    if (list.size() >= 4 && scrollRectRank && rankTemplate) {
        for (std::size_t j = 0; j + 3 < list.size(); ++j) {
            engine::Node& row = GetEngine().Instantiate(rankTemplate, *scrollRectRank);
            if (auto* rank = row.GetComponentInChildren<RankData>())
                rank->SetUpData(list[j + 3], static_cast<int>(j) + 1,
                                rankIndex == static_cast<int>(j) + 3);
            _rankObjects.push_back(&row);
        }
        UpdateScrollViewContentSize();
    }

    if (currentUserRank) {
        if (rankIndex == -1)
            currentUserRank->SetUpData(current, 0, false);
        else
            currentUserRank->SetUpData(current, rankIndex + 1, rankIndex < 10);
    }
}

void Ranking::UpdateScrollViewContentSize() {
    if (!scrollRectRank) return;
    const auto children = LiveChildren(*scrollRectRank);
    if (children.empty()) return;
    float height = 2 * children.front()->transform.size.y;
    for (engine::Node* child : children) height += child->transform.size.y;
    // The content spans its viewport's width; only the height is its own.
    scrollRectRank->transform.size = {0, height};
    float y = height / 2 - children.front()->transform.size.y;
    for (engine::Node* child : children) {
        const float h = child->transform.size.y;
        child->transform.localPosition = {0, y - h / 2, 0};
        y -= h;
    }
}

}  // namespace tenfold
