#pragma once
// One row of the leaderboard list (ranks 4 to 10).

#include "engine/component.h"
#include "engine/text.h"
#include "online/user_data.h"

namespace tenfold {

class RankData final : public engine::Component {
public:
    engine::Text* _index = nullptr;
    engine::Text* _name = nullptr;
    engine::Text* _point = nullptr;

    /// Shows the entry as rank `index` + 3; the player's own row is gold.
    void SetUpData(const UserData& userData, int index, bool isCurrentUser);
    /// The entry shown.
    const UserData& Data() const { return _userData; }

private:
    UserData _userData;
};

}  // namespace tenfold
