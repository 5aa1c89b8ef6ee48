/*
 * Fills one of three alternative label groups and switches the others off, so a panel can be
 * reused for a different outcome. Both setup methods keep a copy of the record for Data, and a
 * node or label left null is skipped.
 */
#include "online/current_user_rank.h"

#include <string>

#include "online/label_name.h"

namespace tenfold {

void CurrentUserRank::SetUpData(const UserData& userData, int index, bool isHaveRank) {
    _userData = userData;
    const std::string name = userData.Name.value_or(std::string());
    // Takes the target label because the fit depends on it, and runs only for the label of the
    // group being shown.
    auto fit = [&](engine::Text* label) { return FitNameToLabel(name, *label); };
    const std::string point = std::to_string(userData.Point);
    if (verifiedRankObject) verifiedRankObject->SetActive(false);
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

namespace tenfold {

void CurrentUserRank::SetUpVerified(const UserData& userData, const std::string& rankOfTotal) {
    _userData = userData;
    // Clears whichever group an earlier call left on before the verified one is switched on.
    HideAll();
    if (verifiedRankObject) verifiedRankObject->SetActive(true);
    if (_rankVerified) _rankVerified->text = rankOfTotal;
    if (_nameVerified)
        _nameVerified->text = FitNameToLabel(userData.Name.value_or(std::string()), *_nameVerified);
    if (_pointVerified) _pointVerified->text = std::to_string(userData.Point);
}

void CurrentUserRank::HideAll() {
    for (engine::Node* group : {haveRankObject, noRankObject, verifiedRankObject})
        if (group) group->SetActive(false);
}

}  // namespace tenfold
