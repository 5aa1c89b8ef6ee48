/*
 * Checks remote integers against one table that pairs a key with its record field, range and
 * default. Bounded serves a single incoming value, looked up by key; BoundRecord walks the whole
 * table over a stored record. Both go through Bound, which decides and logs in 64-bit arithmetic,
 * so the two paths cannot disagree about a value. A new parameter needs a row in kLimits and a
 * larger array size.
 */
#include "core/remote_config_limits.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <variant>

#include "platform/platform.h"

namespace tenfold::remote_limits {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kMaxReward = 10'000;

using Field = std::variant<std::int32_t GameData::*, std::int64_t GameData::*>;

// One row of the table. The array's size must match the number of rows: a spare element would hold
// a null member pointer in field, and BoundRecord dereferences each one.
struct Limit {
    std::string_view key;
    Field field;
    std::int64_t min;
    std::int64_t max;
    std::int64_t fallback;
    // Only these values mean something; anything else takes the default.
    bool onlyEnds = false;
};

// The sound range of each key: rewards and counts are never below zero; prices and lengths at
// least one. The banner and interstitial timings are only stored, so they are kept as they come.
const std::array<Limit, 21> kLimits = {{
    {"Limit_Request_Reward_Ads", &GameData::limitRequestRewardAds, 0, kDayMs, 60000},
    {"Target1_x", &GameData::target1, 0, 1000, 1},
    {"Target2_x", &GameData::target2, 0, 1000, 1},
    {"Target3_x", &GameData::target3, 0, 1000, 2},
    {"Checkin_Day1", &GameData::checkinDay1, 0, kMaxReward, 1},
    {"Checkin_Day2", &GameData::checkinDay2, 0, kMaxReward, 3},
    {"Checkin_Day3", &GameData::checkinDay3, 0, kMaxReward, 5},
    {"Checkin_Day4", &GameData::checkinDay4, 0, kMaxReward, 5},
    {"Checkin_Day5", &GameData::checkinDay5, 0, kMaxReward, 10},
    {"Checkin_Day6", &GameData::checkinDay6, 0, kMaxReward, 10},
    {"Checkin_Day7", &GameData::checkinDay7, 0, kMaxReward, 15},
    {"Checkin_Type", &GameData::checkinType, 1, 2, 1, true},
    {"Checkin_Can_Missing_Day", &GameData::canMissingDay, 0, 7, 1},
    {"Keys_After_Rating_Completed", &GameData::keysAfterRatingCompleted, 0, kMaxReward, 10},
    {"Time_Revive_Countdown", &GameData::timeReviveCountDown, 1, 60, 5},
    {"Min_Time_Show_Revive", &GameData::minTimeShowRevive, 0, 3600, 30},
    {"Daily_Rewards_Keys", &GameData::dailyRewardsKeys, 0, kMaxReward, 20},
    {"Keys_To_Open_Chest", &GameData::keysToOpenChest, 1, 1'000'000, 25},
    {"Progress_Threshold", &GameData::progressThreshold, 1, 100'000'000, 1000},
    {"Watch_Ads_Get_Keys", &GameData::watchAdsGetKeys, 0, kMaxReward, 10},
    {"Rotates_Get_From_Chest", &GameData::rotatesGetFromChest, 0, kMaxReward, 5},
}};

// Exact, case-sensitive match by linear scan. The pointer leads into the constant table, so it
// stays valid; null means the key has no range.
const Limit* Find(std::string_view key) {
    const auto it = std::find_if(kLimits.begin(), kLimits.end(),
                                 [key](const Limit& l) { return l.key == key; });
    return it == kLimits.end() ? nullptr : &*it;
}

bool IsNarrow(const Limit& limit) {
    return std::holds_alternative<std::int32_t GameData::*>(limit.field);
}

// Time_Revive_Countdown (1 to 60, default 5) shows the rule: 60 passes, while 0 and 61 both become
// 5 and are logged.
std::int64_t Bound(const Limit& limit, std::int64_t value) {
    // The ranges in the table all fit 32 bits; this guards a narrow field if a row's maximum is
    // ever raised past that.
    const bool beyondField = IsNarrow(limit) && (value < std::numeric_limits<std::int32_t>::min() ||
                                                 value > std::numeric_limits<std::int32_t>::max());
    // A slip takes the built-in value, never the nearest end: a level length of 1 or a reward
    // of 0 would be as wrong as the slip itself.
    const bool outside = beyondField || value < limit.min || value > limit.max ||
                         (limit.onlyEnds && value != limit.min && value != limit.max);
    const std::int64_t bounded = outside ? limit.fallback : value;
    if (bounded != value)
        platform::GetLog().Error("Remote config: \"" + std::string(limit.key) +
                                 "\" = " + std::to_string(value) + " is out of range; using " +
                                 std::to_string(bounded));
    return bounded;
}

}  // namespace

std::int64_t Bounded(std::string_view key, std::int64_t value) {
    const Limit* limit = Find(key);
    return limit ? Bound(*limit, value) : value;
}

bool BoundRecord(GameData& data) {
    bool changed = false;
    for (const Limit& limit : kLimits) {
        // The visitor is compiled once for each member type, so field is a reference of the real
        // width and the write lands in the record itself.
        std::visit(
            [&](auto member) {
                auto& field = data.*member;
                const std::int64_t bounded = Bound(limit, field);
                // Leaves only the visitor; the loop goes on with the next row.
                if (bounded == field) return;
                field = static_cast<std::remove_reference_t<decltype(field)>>(bounded);
                changed = true;
            },
            limit.field);
    }
    return changed;
}

}  // namespace tenfold::remote_limits
