#include "online/current_user_rank.h"

#include <string>

#include "online/label_name.h"

namespace tenfold {

void CurrentUserRank::SetUpData(const UserData& userData, int index, bool isHaveRank) {
    _userData = userData;
    const std::string name = userData.Name.value_or(std::string());
    auto fit = [&](engine::Text* label) { return FitNameToLabel(name, *label); };
    const std::string point = std::to_string(userData.Point);
    if (haveRankObject) haveRankObject->SetActive(isHaveRank);
    if (noRankObject) noRankObject->SetActive(!isHaveRank);
    if (isHaveRank) {
        if (_indexHaveRank) _indexHaveRank->text = std::to_string(index);
        if (_nameHaveRank) _nameHaveRank->text = fit(_nameHaveRank);
        if (_pointHaveRank) _pointHaveRank->text = point;
    } else {
        if (_nameNoRank) _nameNoRank->text = fit(_nameNoRank);
        if (_pointNoRank) _pointNoRank->text = point;
    }
}

}  // namespace tenfold
