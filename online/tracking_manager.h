#pragma once
// The game's single door to analytics: one static operation per tracked moment. Each writes its
// own name to the log first. Events raised before the hosted services have answered their
// start-up check wait in a bounded queue and go out in order once the services are ready; if
// the services turn out unavailable the waiting events are dropped and nothing is sent.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/game_reports.h"

namespace tenfold {

class TrackingManager {
public:
    TrackingManager() = delete;

    static inline const std::string RATING_BAD_EXPERIENCE = "rating_bad_experience";
    static inline const std::string RATING_TOO_MANY_ADS = "rating_too_many_ads";
    static inline const std::string RATING_TOO_MANY_BUGS = "rating_too_many_bugs";

    /// "number_of_game_over".
    static void LogGameOver();
    /// "number_of_watch_ads_to_get_rotate".
    static void LogWatchAdsGetRotate();
    /// "number_of_click_ranking".
    static void LogClickRanking();
    /// "Level_" + level.
    static void LogLevel(int level);
    /// "highest_level" with "highest_level_value".
    static void LogHighestLevel(int highestLevel);
    /// "number_of_achieved_new_best".
    static void LogAchievedNewBest();
    /// "time_in_game_scene" with "time_in_game_scene_value" (seconds).
    static void LogTimeInGameScene(float second);
    /// "number_of_request_ads".
    static void LogRequestAds();
    /// "number_of_show_ads_success".
    static void LogShowAdsSuccess();
    /// "bad_reason_rating_" + value, one event per value in order.
    static void LogBadReasonRating(const std::vector<std::string>& values);
    /// "number_of_click_revive".
    static void LogClickRevive();

    /// Events that may wait for the services; later ones are dropped.
    static constexpr std::size_t kMaxWaitingEvents = 64;
    /// The services are ready (the ready flag is set): sends the waiting events in order.
    static void OnServicesReady();
    /// The services are unavailable: drops the waiting events with one log line; later events
    /// are not kept.
    static void OnServicesUnavailable();
    /// The start-up check is gone: forgets the waiting events and its outcome.
    static void ResetWaitingEvents();
    /// Events waiting for the services.
    static std::size_t WaitingEvents();
    /// The game manager's reports, sent as LogLevel and LogTimeInGameScene.
    static std::unique_ptr<GameReports> GameManagerReports();
};

}  // namespace tenfold
