/*
 * Fills, resets, repairs and compares the persistent record. The default constructor layers values
 * from the clock and the encrypted prefs over the member defaults, while Blank stops at those
 * defaults so that a decoder can set each field itself. The Generate methods give the lists their
 * lengths, the two Reset-style methods only clear entries that exist, and RepairListSizes brings a
 * record loaded with other lengths back into shape before it is used or saved again.
 */
#include "core/game_data.h"

#include "core/data.h"
#include "engine/session.h"
#include "platform/platform.h"

namespace tenfold {
namespace {

// Date() drops the time of day before the step back, so 15:20 on the 10th gives 00:00 on the 9th.
platform::DateTime YesterdayMidnight(const platform::Clock& clock) {
    return clock.LocalNow().Date().AddDays(-1);
}

// Two values with equal ticks but different kinds, such as UTC and local, count as different.
bool SameDateTime(const platform::DateTime& a, const platform::DateTime& b) {
    return a.ticks == b.ticks && a.kind == b.kind;
}

}  // namespace

// GenerateCheckinHistory appends, so the list has to be empty before that call for the record to
// end up with exactly 7 days.
GameData::GameData() {
    const platform::Clock& clock = platform::GetClock();
    platform::EncryptedPrefs& prefs = platform::GetEncryptedPrefs();
    checkinHistory.clear();
    lastCheckinDay = YesterdayMidnight(clock);
    lastCalculateCheckin = YesterdayMidnight(clock);
    highScore = prefs.GetInt(Data::KEY_BEST_SCORE, 0);
    // The prefs hold the id as a signed number; the cast keeps its bits, so a stored -1 becomes
    // the largest unsigned value.
    userId = static_cast<std::uint64_t>(prefs.GetLong(Data::KEY_USER_ID, 0));
    userName = prefs.GetString(Data::KEY_USER_NAME, "");
    lastReward = clock.LocalNow();
    GenerateCheckinHistory();
    lastCheckinDay = YesterdayMidnight(clock);
    GenerateEmptyGrid();
    GenerateShapeData();
}

// The tag constructor has an empty body, so the in-class defaults stand: the lists are empty and
// userName is present but empty, not absent.
GameData GameData::Blank() {
    return GameData(BlankTag{});
}

// The wrapper type is local to this function, so other code cannot name it to ask the session for
// this object. Its record is built by the default constructor, which reads the clock and prefs.
GameData& GameData::Instance() {
    struct DefaultRecord {
        GameData record;
    };
    return engine::Session::Current().Get<DefaultRecord>().record;
}

void GameData::GenerateEmptyGrid() {
    gridStatus.assign(ROW * COLUMN, false);
}

void GameData::GenerateShapeData() {
    shapeData.assign(4, std::nullopt);
}

// Calling this on a list that already has 7 days leaves 14.
void GameData::GenerateCheckinHistory() {
    checkinHistory.insert(checkinHistory.end(), 7, false);
}

// Keeps the list's length: a shorter list is not grown, and cells past the hundredth are left as
// they are.
void GameData::ResetGridStatus() {
    for (std::size_t i = 0; i < gridStatus.size() && i < ROW * COLUMN; ++i) gridStatus[i] = false;
}

void GameData::RestShapeData() {
    for (std::size_t i = 0; i < shapeData.size() && i < 4; ++i) shapeData[i].reset();
}

// Each note is made before its list is changed, because it reports the length that was found.
std::vector<std::string> GameData::RepairListSizes() {
    std::vector<std::string> notes;
    auto note = [&](const char* member, std::size_t size, const char* what) {
        notes.push_back(std::string("member ") + member + " has " + std::to_string(size) +
                        " entries; " + what);
    };
    if (gridStatus.size() != ROW * COLUMN) {
        note("gridStatus", gridStatus.size(), "the board starts empty");
        GenerateEmptyGrid();
    }
    if (shapeData.size() != 4) {
        note("shapeData", shapeData.size(), "the tray starts empty");
        GenerateShapeData();
    }
    if (checkinHistory.size() != 7) {
        note("checkinHistory", checkinHistory.size(),
             checkinHistory.size() < 7 ? "padded with untaken days" : "cut to 7 days");
        // Days already stored keep their place: 5 entries gain two untaken days at the end, and 9
        // entries lose the last two.
        checkinHistory.resize(7, false);
    }
    return notes;
}

// The fields are listed by hand, so a field added to the class is ignored here until it is added
// too. An absent tray entry differs from an empty name, and instance is compared as a pointer.
bool GameData::operator==(const GameData& o) const {
    return isGetReviveInCurSession == o.isGetReviveInCurSession && highScore == o.highScore &&
           isShowNewBest == o.isShowNewBest && currentScore == o.currentScore && level == o.level &&
           highestLevel == o.highestLevel && keys == o.keys &&
           numberOfRotation == o.numberOfRotation && gridStatus == o.gridStatus &&
           shapeData == o.shapeData && isSoundOn == o.isSoundOn && isMusicOn == o.isMusicOn &&
           userId == o.userId && userName == o.userName && session == o.session &&
           showAdsAfterMilliseconds == o.showAdsAfterMilliseconds &&
           intervalBetweenBannerAds == o.intervalBetweenBannerAds &&
           intervalBetweenInterstitialAds == o.intervalBetweenInterstitialAds &&
           isHideAllAds == o.isHideAllAds && isHideBannerAds == o.isHideBannerAds &&
           isHideInterAds == o.isHideInterAds && isHideRewardAds == o.isHideRewardAds &&
           target1 == o.target1 && target2 == o.target2 && target3 == o.target3 &&
           dailyRewardsKeys == o.dailyRewardsKeys && keysToOpenChest == o.keysToOpenChest &&
           progressThreshold == o.progressThreshold && watchAdsGetKeys == o.watchAdsGetKeys &&
           checkinDay1 == o.checkinDay1 && checkinDay2 == o.checkinDay2 &&
           checkinDay3 == o.checkinDay3 && checkinDay4 == o.checkinDay4 &&
           checkinDay5 == o.checkinDay5 && checkinDay6 == o.checkinDay6 &&
           checkinDay7 == o.checkinDay7 && checkinType == o.checkinType &&
           checkinHistory == o.checkinHistory && curCheckinDay == o.curCheckinDay &&
           SameDateTime(lastCheckinDay, o.lastCheckinDay) &&
           SameDateTime(lastCalculateCheckin, o.lastCalculateCheckin) &&
           isReceivedDailyBonusToday == o.isReceivedDailyBonusToday &&
           canMissingDay == o.canMissingDay &&
           isCheckinTutorialCompleted == o.isCheckinTutorialCompleted &&
           timeReviveCountDown == o.timeReviveCountDown &&
           minTimeShowRevive == o.minTimeShowRevive &&
           keysAfterRatingCompleted == o.keysAfterRatingCompleted &&
           rotatesGetFromChest == o.rotatesGetFromChest && isTutorialDone == o.isTutorialDone &&
           currentTutorialStep == o.currentTutorialStep && SameDateTime(lastReward, o.lastReward) &&
           isReceived == o.isReceived && instance == o.instance && isRated == o.isRated &&
           numberLaterClick == o.numberLaterClick &&
           limitRequestRewardAds == o.limitRequestRewardAds;
}

}  // namespace tenfold
