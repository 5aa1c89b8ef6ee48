#pragma once
// The one persistent game record, saved whole after every change.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/date_time.h"

namespace tenfold {

class GameData {
public:
    static constexpr int ROW = 10;
    static constexpr int COLUMN = 10;
    static constexpr int NUMBER_LINE_EAT_WHEN_REVIVE = 3;

    /// A new record: the fixed defaults, the local clock and the encrypted prefs.
    GameData();
    /// A record with the fixed defaults only (no clock, no prefs, empty lists), for decoders
    /// that set every field themselves.
    static GameData Blank();
    /// The session's default record, created on first use.
    static GameData& Instance();

    /// gridStatus = 100 empty cells.
    void GenerateEmptyGrid();
    /// shapeData = 4 empty tray entries.
    void GenerateShapeData();
    /// Appends 7 untaken days to checkinHistory.
    void GenerateCheckinHistory();
    /// Empties every cell in place.
    void ResetGridStatus();
    /// Empties every tray entry in place.
    void RestShapeData();
    /// Brings lists stored with other lengths back to theirs: a board or tray of the wrong length
    /// starts empty, the check-in days are padded with untaken days or cut to 7. One note per
    /// member changed, naming it.
    std::vector<std::string> RepairListSizes();

    bool isGetReviveInCurSession = false;
    std::int64_t highScore = 0;
    bool isShowNewBest = true;
    std::int64_t currentScore = 0;
    std::int32_t level = 1;
    std::int32_t highestLevel = 1;
    std::int64_t keys = 0;
    std::int32_t numberOfRotation = 1;
    std::vector<bool> gridStatus;
    // An absent entry (no piece) is distinct from an empty name.
    std::vector<std::optional<std::string>> shapeData;
    bool isSoundOn = true;
    bool isMusicOn = true;
    std::uint64_t userId = 0;
    std::optional<std::string> userName = std::string();
    std::int64_t session = 0;
    std::int64_t showAdsAfterMilliseconds = 0;
    std::int64_t intervalBetweenBannerAds = 0;
    std::int64_t intervalBetweenInterstitialAds = 0;
    bool isHideAllAds = false;
    bool isHideBannerAds = false;
    bool isHideInterAds = false;
    bool isHideRewardAds = false;
    std::int32_t target1 = 1;
    std::int32_t target2 = 1;
    std::int32_t target3 = 2;
    std::int32_t dailyRewardsKeys = 20;
    std::int32_t keysToOpenChest = 25;
    std::int32_t progressThreshold = 1000;
    std::int32_t watchAdsGetKeys = 10;
    std::int32_t checkinDay1 = 1;
    std::int32_t checkinDay2 = 3;
    std::int32_t checkinDay3 = 5;
    std::int32_t checkinDay4 = 5;
    std::int32_t checkinDay5 = 10;
    std::int32_t checkinDay6 = 10;
    std::int32_t checkinDay7 = 15;
    std::int32_t checkinType = 1;
    std::vector<bool> checkinHistory;
    std::int32_t curCheckinDay = 0;
    platform::DateTime lastCheckinDay;
    platform::DateTime lastCalculateCheckin;
    bool isReceivedDailyBonusToday = false;
    std::int32_t canMissingDay = 1;
    bool isCheckinTutorialCompleted = false;
    std::int32_t timeReviveCountDown = 5;
    std::int32_t minTimeShowRevive = 30;
    std::int32_t keysAfterRatingCompleted = 10;
    std::int32_t rotatesGetFromChest = 5;
    bool isTutorialDone = false;
    std::int32_t currentTutorialStep = 1;
    platform::DateTime lastReward;
    bool isReceived = false;
    // Always empty: kept only because the stored record has this member.
    const GameData* instance = nullptr;
    bool isRated = false;
    std::int32_t numberLaterClick = 0;
    std::int64_t limitRequestRewardAds = 0;

    /// Field by field; date-times by ticks and kind.
    bool operator==(const GameData& other) const;

private:
    struct BlankTag {};
    explicit GameData(BlankTag) {}
};

}  // namespace tenfold
