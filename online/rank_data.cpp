/*
 * Fills one leaderboard row from a record, leaving out a label that is null and recolouring the
 * row for the player.
 */
#include "online/rank_data.h"

#include <string>

#include "engine/node.h"
#include "online/label_name.h"
#include "ui/palette.h"

namespace tenfold {

void RankData::SetUpData(const UserData& userData, int index, bool isCurrentUser) {
    _userData = userData;
    // Row 1 shows "4", because the podium holds ranks 1 to 3.
    if (_index) _index->text = std::to_string(index + 3);
    if (_name) _name->text = FitNameToLabel(userData.Name.value_or(std::string()), *_name);
    if (_point) _point->text = std::to_string(userData.Point);
    if (isCurrentUser) {
        for (engine::Text* label : {_index, _name, _point})
            if (label) label->color = palette::kRankGold;
    }
}

}  // namespace tenfold
