#include "online/tracking_manager.h"

#include <string_view>

#include "online/fire_base_init.h"
#include "platform/platform.h"

namespace tenfold {
namespace {

// The debug line always; the event only once the services are up.
bool Announce(std::string_view operation) {
    platform::GetLog().Info(operation);
    return FireBaseInit::firebaseReady.load();
}

void Send(const std::string& name, const std::vector<platform::AnalyticsParameter>& params = {}) {
    platform::GetServices().GetAnalytics().LogEvent(name, params);
}

}  // namespace

void TrackingManager::LogGameOver() {
    if (Announce("LogGameOver")) Send("number_of_game_over");
}

void TrackingManager::LogWatchAdsGetRotate() {
    if (Announce("LogWatchAdsGetRotate")) Send("number_of_watch_ads_to_get_rotate");
}

void TrackingManager::LogClickRanking() {
    if (Announce("LogClickRanking")) Send("number_of_click_ranking");
}

void TrackingManager::LogLevel(int level) {
    if (Announce("LogLevel")) Send("Level_" + std::to_string(level));
}

void TrackingManager::LogHighestLevel(int highestLevel) {
    if (Announce("LogHighestLevel"))
        Send("highest_level", {{"highest_level_value", std::int64_t{highestLevel}}});
}

void TrackingManager::LogAchievedNewBest() {
    if (Announce("LogAchievedNewBest")) Send("number_of_achieved_new_best");
}

void TrackingManager::LogTimeInGameScene(float second) {
    if (Announce("LogTimeInGameScene"))
        Send("time_in_game_scene", {{"time_in_game_scene_value", static_cast<double>(second)}});
}

void TrackingManager::LogRequestAds() {
    if (Announce("LogRequestAds")) Send("number_of_request_ads");
}

void TrackingManager::LogShowAdsSuccess() {
    if (Announce("LogShowAdsSuccess")) Send("number_of_show_ads_success");
}

void TrackingManager::LogBadReasonRating(const std::vector<std::string>& values) {
    if (!Announce("LogBadReasonRating")) return;
    for (const std::string& value : values) Send("bad_reason_rating_" + value);
}

void TrackingManager::LogClickRevive() {
    if (Announce("LogClickRevive")) Send("number_of_click_revive");
}

}  // namespace tenfold
