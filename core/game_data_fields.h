/*
 * Pairs each stored member's name with a reference to its field and hands the pairs to a visitor.
 * The visitor is a generic callable whose overloads or type tests pick the work for each field
 * type, so one list drives writing, reading and the class record's member table. Order matters:
 * the serialiser writes values in visiting order, and the decoder counts positions along it.
 */
#pragma once
// The stored members of the game record, in declaration order, for the file and JSON mappings.

#include <cstddef>
#include <string_view>

#include "core/game_data.h"

namespace tenfold {

// Must equal the number of visit calls below. The member table of the binary format is an array of
// this size filled one entry per call, and the JSON writer uses it to leave the comma off the last
// member.
constexpr std::size_t kGameDataMemberCount = 56;

/// Calls visit(name, field) for every stored member in order; Record is GameData or const GameData.
template <class Record, class Visitor>
void VisitGameDataFields(Record& record, Visitor&& visit) {
    // These strings are the member names in both stored formats and are looked up again on
    // reading, so changing one changes both formats. The visitor has no way to stop the walk;
    // callers that can fail keep a flag and skip the remaining fields.
    visit("isGetReviveInCurSession", record.isGetReviveInCurSession);
    visit("highScore", record.highScore);
    visit("isShowNewBest", record.isShowNewBest);
    visit("currentScore", record.currentScore);
    visit("level", record.level);
    visit("highestLevel", record.highestLevel);
    visit("keys", record.keys);
    visit("numberOfRotation", record.numberOfRotation);
    visit("gridStatus", record.gridStatus);
    visit("shapeData", record.shapeData);
    visit("isSoundOn", record.isSoundOn);
    visit("isMusicOn", record.isMusicOn);
    visit("userId", record.userId);
    visit("userName", record.userName);
    visit("session", record.session);
    visit("showAdsAfterMilliseconds", record.showAdsAfterMilliseconds);
    visit("intervalBetweenBannerAds", record.intervalBetweenBannerAds);
    visit("intervalBetweenInterstitialAds", record.intervalBetweenInterstitialAds);
    visit("isHideAllAds", record.isHideAllAds);
    visit("isHideBannerAds", record.isHideBannerAds);
    visit("isHideInterAds", record.isHideInterAds);
    visit("isHideRewardAds", record.isHideRewardAds);
    visit("target1", record.target1);
    visit("target2", record.target2);
    visit("target3", record.target3);
    visit("dailyRewardsKeys", record.dailyRewardsKeys);
    visit("keysToOpenChest", record.keysToOpenChest);
    visit("progressThreshold", record.progressThreshold);
    visit("watchAdsGetKeys", record.watchAdsGetKeys);
    visit("checkinDay1", record.checkinDay1);
    visit("checkinDay2", record.checkinDay2);
    visit("checkinDay3", record.checkinDay3);
    visit("checkinDay4", record.checkinDay4);
    visit("checkinDay5", record.checkinDay5);
    visit("checkinDay6", record.checkinDay6);
    visit("checkinDay7", record.checkinDay7);
    visit("checkinType", record.checkinType);
    visit("checkinHistory", record.checkinHistory);
    visit("curCheckinDay", record.curCheckinDay);
    visit("lastCheckinDay", record.lastCheckinDay);
    visit("lastCalculateCheckin", record.lastCalculateCheckin);
    visit("isReceivedDailyBonusToday", record.isReceivedDailyBonusToday);
    visit("canMissingDay", record.canMissingDay);
    visit("isCheckinTutorialCompleted", record.isCheckinTutorialCompleted);
    visit("timeReviveCountDown", record.timeReviveCountDown);
    visit("minTimeShowRevive", record.minTimeShowRevive);
    visit("keysAfterRatingCompleted", record.keysAfterRatingCompleted);
    visit("rotatesGetFromChest", record.rotatesGetFromChest);
    visit("isTutorialDone", record.isTutorialDone);
    visit("currentTutorialStep", record.currentTutorialStep);
    visit("lastReward", record.lastReward);
    visit("isReceived", record.isReceived);
    visit("instance", record.instance);
    visit("isRated", record.isRated);
    visit("numberLaterClick", record.numberLaterClick);
    visit("limitRequestRewardAds", record.limitRequestRewardAds);
}

/// The fixed entry count of a list member (board cells, tray slots, check-in days).
constexpr std::size_t GameDataListSize(std::string_view name) {
    // Any name other than the first two yields 7, so a further list member of another length needs
    // its own case here. The board is 10 * 10 = 100.
    return name == "gridStatus"  ? std::size_t(GameData::ROW * GameData::COLUMN)
           : name == "shapeData" ? 4
                                 : 7;
}

}  // namespace tenfold
