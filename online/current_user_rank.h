#pragma once
// The player's own panel under the list: rank, name and best score, or name and best score
// alone when the player is outside the top ten; on a verified board, the rank among all players.

#include <string>

#include "engine/component.h"
#include "engine/node.h"
#include "engine/text.h"
#include "online/user_data.h"

namespace tenfold {

class CurrentUserRank final : public engine::Component {
public:
    engine::Node* haveRankObject = nullptr;
    engine::Text* _indexHaveRank = nullptr;
    engine::Text* _nameHaveRank = nullptr;
    engine::Text* _pointHaveRank = nullptr;
    engine::Node* noRankObject = nullptr;
    engine::Text* _nameNoRank = nullptr;
    engine::Text* _pointNoRank = nullptr;
    /// The verified board's entry: "#1,234 of 50,000", name and score.
    engine::Node* verifiedRankObject = nullptr;
    engine::Text* _rankVerified = nullptr;
    engine::Text* _nameVerified = nullptr;
    engine::Text* _pointVerified = nullptr;

    /// Shows the has-rank group with `index`, or the no-rank group.
    void SetUpData(const UserData& userData, int index, bool isHaveRank);
    /// Shows the verified group with the rank among all players.
    void SetUpVerified(const UserData& userData, const std::string& rankOfTotal);
    /// Hides every group.
    void HideAll();
    /// The record shown.
    const UserData& Data() const { return _userData; }

private:
    UserData _userData;
};

}  // namespace tenfold
