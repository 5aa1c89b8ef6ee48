#pragma once
// The game's one entry to adverts: asks the rules, logs analytics and forwards to the mediation
// layer. Rewarded requests fall through the network list once per failure.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/component.h"
#include "engine/session.h"

namespace tenfold {

class AdsManager final : public engine::Component {
public:
    using Callback = std::function<void(bool)>;

    /// The live facade, or null.
    static inline engine::SessionValue<AdsManager*, struct AdsManagerTag> instance;

    /// The callback of the rewarded request in progress, or none.
    Callback OnRequestRewardMethod;
    /// Position in the rewarded list the next request starts from.
    int currentAdsTypeIndex = 0;
    /// Another rewarded network follows the position last requested.
    bool canContinueRequestOtherRewardAds = false;
    /// The built-in ad settings record; the scene sets it before the component wakes.
    std::string_view adSettingsData;

    /// Takes the live slot (or destroys its own object), then starts the mediation layer.
    void Awake() override;
    /// Frees the live slot; answers still pending are dropped.
    void OnDestroy() override;

    /// Not removed and an interstitial is loaded.
    bool IsInterstitialAvailable() const;
    /// Asks every interstitial network to load one.
    void RequestInterstitialVideo();
    /// Logs an ad request; the interstitial rule refuses, so nothing shows.
    void ShowInterstitial();
    /// A rewarded video is loaded somewhere.
    bool IsRewardVideoAvailable() const;
    /// Loads a rewarded video; `callback(false)` at once when the rules refuse.
    void RequestRewardVideo(Callback callback);
    /// Shows a loaded rewarded video, counting the show; no callback and nothing counted when
    /// the rules refuse or none is ready.
    void ShowRewardedVideo(Callback callback);
    /// Stores the remove-ads switch.
    void RemoveAds(bool remove);
    /// The mediation layer's answer to a rewarded request.
    void RequestRewardComplete(bool complete);

private:
    // Wraps a callback so it is dropped once this facade is gone.
    Callback Guarded(Callback callback) const;
};

}  // namespace tenfold
