#pragma once
// The leaderboard's list: merges the player's best score into the stored entries, ranks them,
// keeps the collection at ten documents and fills the podium, the rows and the own panel.

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "online/current_user_rank.h"
#include "online/rank_tally.h"
#include "online/user_data.h"
#include "online/verified_scores.h"

namespace tenfold {

class Ranking final : public engine::Component {
public:
    /// The list's content node; rows are created under it.
    engine::Node* scrollRectRank = nullptr;
    /// One row; its tree carries a RankData.
    engine::Prefab rankTemplate;
    CurrentUserRank* currentUserRank = nullptr;
    engine::Text* top1Name = nullptr;
    engine::Text* top1Score = nullptr;
    engine::Text* top2Name = nullptr;
    engine::Text* top2Score = nullptr;
    engine::Text* top3Name = nullptr;
    engine::Text* top3Score = nullptr;

    /// The player's record from the game record: userId, userName, highScore.
    static UserData GetCurrentUserRank();

    /// Ranks the stored entries with the player's record and shows the result.
    void UpdateRanking(std::vector<UserData> list);
    /// Starts ranking a read that arrives in pages.
    void StartRanking();
    /// Ranks one more page and shows the ranking so far (nothing is written yet).
    void AddRanking(const std::vector<UserData>& page);
    /// The read is whole: shows the final ranking, writes the player's document when it is in
    /// the top ten and deletes the documents below the tenth place.
    void EndRanking();
    /// The read failed: the board shows nothing of it and nothing is written or deleted.
    void ShowFailure();
    /// Shows the score service's board: its top ten, and the player's own entry with the rank
    /// among all players (or name and local best before a verified score); `waiting` games not
    /// yet posted are said so. A board that could not be read shows as a failure.
    void ShowVerified(const VerifiedBoard& board, std::uint64_t playerId, std::size_t waiting);
    /// Stacks the rows under the content and sizes it: two rows of margin plus the rows.
    void UpdateScrollViewContentSize();
    /// The rows the last update created.
    const std::vector<engine::Node*>& Rows() const { return _rankObjects; }

    /// Shown when the board could not be loaded.
    engine::Text* loadError = nullptr;
    /// Shown while games wait to be posted to the score service.
    engine::Text* pendingNote = nullptr;

private:
    void Show(const RankTally::Result& result);
    void ClearRows();
    std::vector<engine::Node*> _rankObjects;
    std::optional<RankTally> _tally;
};

}  // namespace tenfold
