/*
 * Draws a ranked list as podium labels, instantiated rows and the player's own panel. Stored
 * entries arrive in pages and pass through a tally that StartRanking opens, AddRanking feeds and
 * EndRanking closes, while a board from the score service arrives already ranked. Both routes end
 * in Show, which replaces the rows of the draw before it. Of these methods EndRanking alone writes
 * or deletes documents, so a read that fails halfway changes nothing stored.
 */
#include "online/ranking.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "engine/engine.h"
#include "online/firebase_data_hanlder.h"
#include "online/label_name.h"
#include "online/rank_data.h"
#include "ui/palette.h"

namespace tenfold {
namespace {

void SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// A name cut with an ellipsis only where even the label's smallest size cannot hold it.
void SetName(engine::Text* label, const std::string& name) {
    if (label) label->text = FitNameToLabel(name, *label);
}

void SetColor(engine::Text* label, engine::Color color) {
    if (label) label->color = color;
}

// Rows waiting for their end-of-frame destroy no longer count.
std::vector<engine::Node*> LiveChildren(const engine::Node& content) {
    // A refresh destroys the old rows and creates new ones in the same frame. Without this filter
    // both sets would count towards the height and positions of the list.
    std::vector<engine::Node*> children;
    for (std::size_t i = 0; i < content.ChildCount(); ++i)
        if (!content.Child(i).IsDestroying()) children.push_back(&content.Child(i));
    return children;
}

}  // namespace

UserData Ranking::GetCurrentUserRank() {
    const GameData& record = GameManager::CurrentGameData();
    // The clamp has to come before the unsigned cast: a high score of -1 would otherwise become
    // 18446744073709551615 and rank first.
    const std::int64_t best = std::max<std::int64_t>(record.highScore, 0);
    return {record.userId, record.userName, static_cast<std::uint64_t>(best)};
}

void Ranking::UpdateRanking(std::vector<UserData> list) {
    StartRanking();
    AddRanking(list);
    EndRanking();
}

void Ranking::StartRanking() {
    // Replaces a tally left from an earlier read, so that two reads never mix their entries.
    _tally.emplace(GetCurrentUserRank());
    if (loadError) loadError->GetNode().SetActive(false);
}

void Ranking::AddRanking(const std::vector<UserData>& page) {
    if (!_tally) StartRanking();
    _tally->Add(page);
    // The snapshot ranks the player in a copy, so the next page still meets the tally as the read
    // left it.
    Show(_tally->Snapshot());
}

void Ranking::EndRanking() {
    if (!_tally) StartRanking();
    // Finish runs before Removed() is read, because inserting the player's record can push one
    // more stored entry out of the top ten.
    const RankTally::Result result = _tally->Finish();
    FirebaseDataHanlder& data = FirebaseDataHanlder::Instance(GetEngine());
    if (result.rankIndex >= 0) data.SendData(GetCurrentUserRank());
    data.DeleteAllData(_tally->Removed());
    Show(result);
    _tally.reset();
}

void Ranking::ShowFailure() {
    // Dropping the tally discards the pages already read, so they cannot reach a later ranking.
    _tally.reset();
    if (pendingNote) pendingNote->GetNode().SetActive(false);
    ClearRows();
    for (engine::Text* name : {top1Name, top2Name, top3Name}) SetText(name, "-");
    for (engine::Text* score : {top1Score, top2Score, top3Score}) SetText(score, "");
    if (currentUserRank) currentUserRank->HideAll();
    if (loadError) loadError->GetNode().SetActive(true);
}

void Ranking::ClearRows() {
    for (engine::Node* row : _rankObjects) row->Destroy();
    _rankObjects.clear();
}

void Ranking::Show(const RankTally::Result& result) {
    ClearRows();
    const auto& list = result.top;
    const int rankIndex = result.rankIndex;
    engine::Text* names[] = {top1Name, top2Name, top3Name};
    engine::Text* scores[] = {top1Score, top2Score, top3Score};
    for (std::size_t i = 0; i < 3 && i < list.size(); ++i) {
        SetName(names[i], list[i].Name.value_or(std::string()));
        SetText(scores[i], std::to_string(list[i].Point));
    }
    // With the player second, rankIndex is 1: the middle score turns gold and the other two peach.
    if (rankIndex >= 0 && rankIndex <= 2)
        for (int i = 0; i < 3; ++i)
            SetColor(scores[i], i == rankIndex ? palette::kRankGold : palette::kPodiumPeach);

    if (list.size() >= 4 && scrollRectRank && rankTemplate) {
        // Written as j + 3 < size to avoid subtracting from an unsigned size. Ten entries give j
        // from 0 to 6, seven rows; for j = 0 the row takes list[3] and index 1, which it shows as
        // rank 4.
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
        const UserData current = GetCurrentUserRank();
        // Below the tenth place the player is not in the kept list: no rank to show.
        if (rankIndex == -1)
            currentUserRank->SetUpData(current, 0, false);
        else
            currentUserRank->SetUpData(current, rankIndex + 1, rankIndex < 10);
    }
}

void Ranking::ShowVerified(const VerifiedBoard& board, std::uint64_t playerId,
                           std::size_t waiting) {
    if (!board.ok) {
        ShowFailure();
        return;
    }
    _tally.reset();
    if (loadError) loadError->GetNode().SetActive(false);
    RankTally::Result result;
    for (const VerifiedEntry& entry : board.top) {
        // An id of 0 stands for no player and matches no entry; of several matches the first
        // counts.
        if (playerId != 0 && entry.id == playerId && result.rankIndex < 0)
            result.rankIndex = static_cast<int>(result.top.size());
        result.top.emplace_back(entry.id, entry.name, static_cast<std::uint64_t>(entry.point));
    }
    // An empty podium place says so; a board of fewer than three keeps no stale names.
    engine::Text* names[] = {top1Name, top2Name, top3Name};
    engine::Text* scores[] = {top1Score, top2Score, top3Score};
    // The dashes are written before Show, which fills only the places the list has.
    for (std::size_t i = board.top.size(); i < 3; ++i) {
        SetText(names[i], "-");
        SetText(scores[i], "");
    }
    Show(result);
    // Show has already put the local record in the panel; the service's own entry, with its rank
    // among all players, now takes its place.
    if (currentUserRank && board.own)
        currentUserRank->SetUpVerified(
            UserData(board.own->id, board.own->name, static_cast<std::uint64_t>(board.own->point)),
            RankOfTotal(board.own->rank, board.total));
    else if (currentUserRank)
        currentUserRank->SetUpData(GetCurrentUserRank(), 0, false);
    if (pendingNote) {
        pendingNote->text = waiting == 1
                                ? "1 game is waiting to be posted"
                                : std::to_string(waiting) + " games are waiting to be posted";
        pendingNote->GetNode().SetActive(waiting > 0);
    }
}

// Three rows of height 100 give a content height of 200 + 300 = 500. The first top edge is at 250
// - 100 = 150, so the rows are centred at 100, 0 and -100, with one row's height free above and
// below.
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
