#pragma once
// Keeps the mediation layer's remove-ads switch in line with the remote hide-all switch, when
// the game record is loaded and after every remote configuration update.

#include "engine/component.h"
#include "engine/event.h"

namespace tenfold {

class TriggerAdsController final : public engine::Component {
public:
    /// Listens to OnGameDataLoaded and offers itself to the remote configuration.
    void OnEnable() override;
    /// The remote configuration may have woken after this component.
    void Start() override;
    /// Stops listening and withdraws from the remote configuration.
    void OnDisable() override;

    /// Remove-ads on while isHideAllAds is set, off otherwise.
    void TriggerAds();

private:
    void Register();
    void Unregister();

    engine::Subscriptions _subscriptions;
    // The live remote configuration's notice; at most one manager at a time.
    engine::Subscriptions _remoteConfig;
};

}  // namespace tenfold
