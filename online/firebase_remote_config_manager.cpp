/*
 * Brings server-side tuning values into the game record through a chain of asynchronous steps.
 * Awake claims the instance slot and offers a start-up hook; that hook registers the defaults,
 * whose completion starts the fetch, whose completion activates the new values, and only then are
 * they read and passed to GameManager. Each completion reaches the component through a weak
 * pointer to the shared cell _self, which OnDestroy empties, so a late answer does nothing. The
 * keys table drives both registration and reading.
 */
#include "online/firebase_remote_config_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ads/trigger_ads_controller.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/node.h"
#include "online/fire_base_init.h"
#include "online/firebase_event.h"
#include "online/remote_config_limits.h"
#include "platform/date_time.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {
namespace {

using Value = services::RemoteConfigValue;

// Every fetch goes to the server; any throttling is the service's own.
constexpr std::int64_t kCacheLifetimeMs = 0;

std::string UtcText(std::int64_t unixMs) {
    return platform::DateTime::FromUnixMilliseconds(unixMs, 0, platform::DateTimeKind::Utc)
               .ToIsoString() +
           "Z";
}

services::RemoteConfig& Client() {
    return services::GetHosted().GetRemoteConfig();
}

}  // namespace

// The position of an entry is its meaning to UpdateAdsConfig, and the type of its default decides
// how it is read: a bool goes through GetBool, the rest through GetInt64. The static_assert
// further down compares only the counts, so two entries swapped here would still compile and put
// their values in each other's fields.
const std::array<FirebaseRemoteConfigManager::Key, 28> FirebaseRemoteConfigManager::keys = {{
    {"Show_Ads_After_Milliseconds", Value{std::int64_t{60000}}},
    {"Interval_Between_Banner_Ads", Value{std::int64_t{60000}}},
    {"Interval_Between_Interstitial_Ads", Value{std::int64_t{60000}}},
    {"Is_Hide_All_Ads", Value{false}},
    {"Is_Hide_Banner_Ads", Value{false}},
    {"Is_Hide_Inter_Ads", Value{false}},
    {"Is_Hide_Reward_Ads", Value{false}},
    {"Limit_Request_Reward_Ads", Value{std::int64_t{60000}}},
    {"Target1_x", Value{std::int64_t{1}}},
    {"Target2_x", Value{std::int64_t{1}}},
    {"Target3_x", Value{std::int64_t{2}}},
    {"Checkin_Day1", Value{std::int64_t{1}}},
    {"Checkin_Day2", Value{std::int64_t{3}}},
    {"Checkin_Day3", Value{std::int64_t{5}}},
    {"Checkin_Day4", Value{std::int64_t{5}}},
    {"Checkin_Day5", Value{std::int64_t{10}}},
    {"Checkin_Day6", Value{std::int64_t{10}}},
    {"Checkin_Day7", Value{std::int64_t{15}}},
    {"Checkin_Type", Value{std::int64_t{1}}},
    {"Checkin_Can_Missing_Day", Value{std::int64_t{1}}},
    {"Keys_After_Rating_Completed", Value{std::int64_t{10}}},
    {"Time_Revive_Countdown", Value{std::int64_t{5}}},
    {"Min_Time_Show_Revive", Value{std::int64_t{30}}},
    {"Daily_Rewards_Keys", Value{std::int64_t{20}}},
    {"Keys_To_Open_Chest", Value{std::int64_t{25}}},
    {"Progress_Threshold", Value{std::int64_t{1000}}},
    {"Watch_Ads_Get_Keys", Value{std::int64_t{10}}},
    {"Rotates_Get_From_Chest", Value{std::int64_t{5}}},
}};

void FirebaseRemoteConfigManager::Awake() {
    // A second component removes its node and leaves before touching the slot, the cell or the
    // hook, so the first one stays in charge.
    if (instance && instance != this) {
        GetNode().Destroy();
        return;
    }
    instance = this;
    _self = std::make_shared<FirebaseRemoteConfigManager*>(this);
    // A hook someone else set (a test's probe) is left alone.
    if (!FirebaseEvent::InitializeRemoteConfig) {
        // The hook looks up instance when it runs instead of capturing this, so it does nothing
        // after the component is gone and serves a successor without being set again.
        FirebaseEvent::InitializeRemoteConfig = [] {
            if (instance) instance->InitializeFirebaseRemoteConfig();
        };
    }
}

void FirebaseRemoteConfigManager::OnEnable() {
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [] {});
}

void FirebaseRemoteConfigManager::OnDisable() {
    _subscriptions.Clear();
}

void FirebaseRemoteConfigManager::OnDestroy() {
    // The cell is still null in a duplicate that Awake turned away, and the slot is freed only by
    // its holder, so destroying a duplicate does not unseat the live component.
    if (_self) *_self = nullptr;
    if (instance == this) instance = nullptr;
}

void FirebaseRemoteConfigManager::InitializeFirebaseRemoteConfig() {
    if (!FireBaseInit::firebaseReady) return;
    std::vector<services::RemoteConfigDefault> defaults;
    defaults.reserve(keys.size());
    for (const Key& key : keys) defaults.push_back({std::string(key.name), key.defaultValue});
    std::weak_ptr<FirebaseRemoteConfigManager*> self = _self;
    // The fetch is started from the completion, not after this call returns, so it cannot overtake
    // the registration.
    Client().SetDefaultsAsync(std::move(defaults), [self](const services::TaskResult&) {
        const auto owner = self.lock();
        // lock() fails once the component's memory is released; the null pointer covers the time
        // between OnDestroy and that release.
        if (!owner || !*owner) return;
        platform::GetLog().Info("RemoteConfig configured and ready!");
        (*owner)->FetchFireBase();
    });
}

void FirebaseRemoteConfigManager::FetchFireBase() {
    platform::GetLog().Info("Start Fetch data...");
    if (!FireBaseInit::firebaseReady) return;
    std::weak_ptr<FirebaseRemoteConfigManager*> self = _self;
    FetchDataAsync([self](const services::TaskResult& task) {
        const auto owner = self.lock();
        if (owner && *owner) (*owner)->FetchComplete(task);
    });
}

void FirebaseRemoteConfigManager::FetchDataAsync(services::RemoteConfig::Completion done) {
    platform::GetLog().Info("Fetching data...");
    Client().FetchAsync(kCacheLifetimeMs, std::move(done));
}

void FirebaseRemoteConfigManager::FetchComplete(const services::TaskResult& fetchTask) {
    platform::Log& log = platform::GetLog();
    using State = services::TaskResult::State;
    // The task's state only picks the log line; whether values are applied depends on the
    // service's own fetch status below.
    if (fetchTask.state == State::Canceled)
        log.Info("Fetch canceled.");
    else if (fetchTask.state == State::Faulted)
        log.Info("Fetch encountered an error.");
    else
        log.Info("Fetch completed successfully!");

    services::RemoteConfig& client = Client();
    const services::RemoteConfigInfo info = client.Info();
    switch (info.lastFetchStatus) {
        case services::LastFetchStatus::Success: {
            std::weak_ptr<FirebaseRemoteConfigManager*> self = _self;
            // Fetched values become readable only once activated, so the reading waits for this
            // completion.
            client.ActivateAsync([self](const services::TaskResult&, bool) {
                const auto owner = self.lock();
                if (!owner || !*owner) return;
                platform::GetLog().Info("Remote data loaded and ready (last fetch time " +
                                        UtcText(Client().Info().fetchTime) + ").");
                (*owner)->UpdateDataRemoteConfig();
            });
            break;
        }
        // Nothing is activated or stored here or in the pending case, so the record keeps what it
        // had.
        case services::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == services::FetchFailureReason::Throttled)
                log.Info("Fetch throttled until " + UtcText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == services::FetchFailureReason::Error)
                log.Info("Fetch failed for unknown reason");
            break;
        case services::LastFetchStatus::Pending:
            log.Info("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseRemoteConfigManager::UpdateDataRemoteConfig() {
    platform::Log& log = platform::GetLog();
    log.Info("UpdateDataRemoteConfig");
    const services::RemoteConfig& client = Client();
    // Every value is read before anything is stored, so a failed read changes nothing.
    GameManager::AdsConfigValues v{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string name(keys[i].name);
        std::optional<std::int64_t> value;
        // A flag becomes 1 or 0 so that all values fit one integer array: Is_Hide_All_Ads set to
        // true reaches Bounded as 1, on its way to v[3].
        if (std::holds_alternative<bool>(keys[i].defaultValue)) {
            if (const auto flag = client.GetBool(name)) value = *flag ? 1 : 0;
        } else {
            value = client.GetInt64(name);
        }
        if (!value) {
            log.Error("Remote config: cannot read \"" + name + "\"; nothing is applied");
            return;
        }
        // Bounded before anything is stored: a reward below zero would take keys away.
        v[i] = remote_limits::Bounded(name, *value);
    }
    // The values go in key order: each key's record field sits at the same place.
    static_assert(keys.size() == GameManager::adsConfigFields.size());
    // The record is updated before TriggerAds runs, so the ads controller finds the new values
    // there.
    GameManager::UpdateAdsConfig(v);
    if (triggerAdsController) triggerAdsController->TriggerAds();
}

}  // namespace tenfold
