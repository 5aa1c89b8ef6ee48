#pragma once
// Remote configuration: registers a default for every tunable key, fetches once the hosted
// services are ready, and after a successful fetch copies every value into the game record
// (GameManager::UpdateAdsConfig saves it). Nothing else in the game reads the service.

#include <array>
#include <memory>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/session.h"
#include "services/remote_config.h"

namespace tenfold {

class FirebaseRemoteConfigManager final : public engine::Component {
public:
    /// One remote key: its name and the default registered with the service.
    struct Key {
        std::string_view name;
        services::RemoteConfigValue defaultValue;
    };
    /// The keys in the order of registering, reading and handing to UpdateAdsConfig.
    static const std::array<Key, 28> keys;

    /// The live component, or null.
    static inline engine::SessionValue<FirebaseRemoteConfigManager*, struct RemoteConfigManagerTag>
        instance;

    /// Raised after fetched values reached the record (the scene's ad switches follow them).
    engine::Event<> OnRemoteConfigApplied;

    /// Takes the instance slot (or destroys its own object) and offers the start-up hook.
    void Awake() override;
    /// Listens to OnGameDataLoaded.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Frees the instance slot; pending continuations find nobody.
    void OnDestroy() override;

    /// Registers the defaults, then fetches; nothing when the services are not ready.
    void InitializeFirebaseRemoteConfig();
    /// Starts a fetch; only logs when the services are not ready.
    void FetchFireBase();
    /// Asks the service for fresh values; `done` continues on the main thread.
    void FetchDataAsync(services::RemoteConfig::Completion done);
    /// Continuation of the fetch: logs the outcome and applies the values after a success.
    void FetchComplete(const services::TaskResult& fetchTask);
    /// Reads every key and hands the values to the game record.
    void UpdateDataRemoteConfig();

private:
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
