#pragma once
// The leaderboard's list: merges the player's best score into the stored entries, ranks them,
// keeps the collection at ten documents and fills the podium, the rows and the own panel.

#include <vector>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "online/current_user_rank.h"
#include "online/user_data.h"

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
    /// Stacks the rows under the content and sizes it: two rows of margin plus the rows.
    void UpdateScrollViewContentSize();
    /// The rows the last update created.
    const std::vector<engine::Node*>& Rows() const { return _rankObjects; }

private:
    std::vector<engine::Node*> _rankObjects;
};

}  // namespace tenfold
