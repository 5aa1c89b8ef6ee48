/*
 * Turns game moments into named analytics events and decides whether each is sent, held or
 * discarded. Every log operation announces itself and then passes its name and parameters to Send,
 * which looks at the ready flag first, then at the recorded outcome of the start-up check, then at
 * the room left in the queue. Queue and outcome live in the current session and are shared by all
 * the static operations. The ready flag must be set before OnServicesReady runs, since that method
 * sends the held events through Send again.
 */
#include "online/tracking_manager.h"

#include <string_view>
#include <utility>

#include "engine/session.h"
#include "online/fire_base_init.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {
namespace {

struct WaitingEvent {
    std::string name;
    std::vector<services::AnalyticsParameter> params;
};

// What became of the start-up check, as far as analytics care; main thread only.
struct Waiting {
    std::vector<WaitingEvent> events;
    bool unavailable = false;
    bool overflowLogged = false;
};

Waiting& Queue() {
    return engine::Session::Current().Get<Waiting>();
}

// Lets code that knows just the GameReports interface reach the static operations.
class Reports final : public GameReports {
public:
    void LogLevel(int level) override { TrackingManager::LogLevel(level); }
    void LogTimeInGameScene(float second) override { TrackingManager::LogTimeInGameScene(second); }
};

// Every operation writes its debug line, whatever becomes of the event.
void Announce(std::string_view operation) {
    platform::GetLog().Info(operation);
}

void Send(const std::string& name, const std::vector<services::AnalyticsParameter>& params = {}) {
    if (FireBaseInit::firebaseReady) {
        services::GetHosted().GetAnalytics().LogEvent(name, params);
        return;
    }
    Waiting& waiting = Queue();
    if (waiting.unavailable) return;
    // With 64 events held, the 65th is dropped and logged; std::exchange sets the flag in the same
    // step, so later drops are silent.
    if (waiting.events.size() >= TrackingManager::kMaxWaitingEvents) {
        if (!std::exchange(waiting.overflowLogged, true))
            platform::GetLog().Info(
                "Analytics: too many events before the services are ready; "
                "later ones are dropped");
        return;
    }
    waiting.events.push_back({name, params});
}

}  // namespace

void TrackingManager::OnServicesReady() {
    // The list is moved out before the loop because Send may append to the queue. If the ready
    // flag were not set, the events would simply be queued again in the same order.
    std::vector<WaitingEvent> events = std::exchange(Queue().events, {});
    for (const WaitingEvent& e : events) Send(e.name, e.params);
}

void TrackingManager::OnServicesUnavailable() {
    Waiting& waiting = Queue();
    waiting.unavailable = true;
    // The exchange empties the queue and hands back the old list, whose size goes into the log
    // line.
    const std::size_t dropped = std::exchange(waiting.events, {}).size();
    platform::GetLog().Info("Analytics: the services are unavailable; " + std::to_string(dropped) +
                            " waiting events dropped");
}

void TrackingManager::ResetWaitingEvents() {
    // Clears the outcome flags as well, so events are held again and an overflow can be logged
    // once more.
    Queue() = Waiting{};
}

std::size_t TrackingManager::WaitingEvents() {
    return Queue().events.size();
}

std::unique_ptr<GameReports> TrackingManager::GameManagerReports() {
    return std::make_unique<Reports>();
}

void TrackingManager::LogGameOver() {
    Announce("LogGameOver");
    Send("number_of_game_over");
}

void TrackingManager::LogWatchAdsGetRotate() {
    Announce("LogWatchAdsGetRotate");
    Send("number_of_watch_ads_to_get_rotate");
}

void TrackingManager::LogClickRanking() {
    Announce("LogClickRanking");
    Send("number_of_click_ranking");
}

void TrackingManager::LogLevel(int level) {
    Announce("LogLevel");
    Send("Level_" + std::to_string(level));
}

void TrackingManager::LogHighestLevel(int highestLevel) {
    Announce("LogHighestLevel");
    Send("highest_level", {{"highest_level_value", std::int64_t{highestLevel}}});
}

void TrackingManager::LogAchievedNewBest() {
    Announce("LogAchievedNewBest");
    Send("number_of_achieved_new_best");
}

void TrackingManager::LogTimeInGameScene(float second) {
    Announce("LogTimeInGameScene");
    Send("time_in_game_scene", {{"time_in_game_scene_value", static_cast<double>(second)}});
}

void TrackingManager::LogRequestAds() {
    Announce("LogRequestAds");
    Send("number_of_request_ads");
}

void TrackingManager::LogShowAdsSuccess() {
    Announce("LogShowAdsSuccess");
    Send("number_of_show_ads_success");
}

void TrackingManager::LogBadReasonRating(const std::vector<std::string>& values) {
    Announce("LogBadReasonRating");
    // An empty list sends no event, though the operation's line is still logged.
    for (const std::string& value : values) Send("bad_reason_rating_" + value);
}

void TrackingManager::LogClickRevive() {
    Announce("LogClickRevive");
    Send("number_of_click_revive");
}

}  // namespace tenfold
