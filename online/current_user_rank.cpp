#include "online/current_user_rank.h"

#include <string>

namespace tenfold {

void CurrentUserRank::SetUpData(const UserData& userData, int index, bool isHaveRank) {
    _userData = userData;
    const std::string name = userData.Name.value_or(std::string());
    const std::string point = std::to_string(userData.Point);
    if (haveRankObject) haveRankObject->SetActive(isHaveRank);
    if (noRankObject) noRankObject->SetActive(!isHaveRank);
    if (isHaveRank) {
        if (_indexHaveRank) _indexHaveRank->text = std::to_string(index);
        if (_nameHaveRank) _nameHaveRank->text = name;
        if (_pointHaveRank) _pointHaveRank->text = point;
    } else {
        if (_nameNoRank) _nameNoRank->text = name;
        if (_pointNoRank) _pointNoRank->text = point;
    }
}

}  // namespace tenfold
