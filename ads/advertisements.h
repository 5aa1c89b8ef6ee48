#pragma once
// The ad mediation: one adapter per enabled network, an ordered list of networks per ad kind,
// and the choice of network for each rewarded video by order or by weighted chance. Settings
// come from the built-in record, then from the file downloaded at start.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_settings_data.h"
#include "ads/ad_types.h"
#include "ads/advertiser.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "engine/session.h"
#include "services/ad_network.h"

namespace engine {
class Engine;
}

namespace tenfold {

class Advertisements final : public engine::Component {
public:
    using Done = std::function<void(bool)>;

    /// The live mediation object, or null.
    static inline engine::SessionValue<Advertisements*, struct AdvertisementsTag> instance;
    /// Initialize has run for the live object.
    static inline engine::SessionValue<bool, struct AdvertisementsInitializedTag> initialized;
    /// Seconds the settings file may take before interstitials load anyway.
    static constexpr double kRemoteFileTimeout = 10.0;
    static constexpr std::string_view kUserConsent = "UserConsent";
    static constexpr std::string_view kCcpaConsent = "CcpaConsent";
    static constexpr std::string_view kRemoveAds = "RemoveAds";
    /// Name of the holder object.
    static constexpr std::string_view kHolderName = "MobieAdsScripts";

    std::vector<Advertiser> allAdvertisers;
    std::vector<Advertiser> bannerAdvertisers;
    std::vector<Advertiser> interstitialAdvertisers;
    std::vector<Advertiser> rewardedAdvertisers;
    SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
    SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
    SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
    bool debug = false;
    bool isLoadRemoteFileCallBackCalled = false;

    /// The live object, or a new one on a kept "MobieAdsScripts" root; `settingsData` is the
    /// built-in record's text, read when the object is created.
    static Advertisements& Instance(engine::Engine& engine, std::string_view settingsData = {});

    /// Frees the live slot and drops pending answers.
    void OnDestroy() override;
    /// Runs adapter answers whose delay is over.
    void Update(float dt) override;

    /// Sets up the networks once.
    void Initialize();
    /// Not removed and some interstitial network has one loaded.
    bool IsInterstitialAvailable() const;
    /// Some rewarded network has a video loaded.
    bool IsRewardVideoAvailable() const;
    /// Asks every interstitial network to load one.
    void RequestInterstitialVideo();
    /// Loads a rewarded video from the network at `index`; true when another network follows.
    bool RequestRewardVideo(Done callback, int index);
    /// Shows a rewarded video from the chosen network; false, and no callback, when none is ready.
    bool ShowRewardedVideo(Done callback);
    /// Stores "RemoveAds" = 1 (true) or 0.
    static void RemoveAds(bool remove);
    /// False while "RemoveAds" holds a non-zero value.
    static bool CanShowAds();

    /// Reads the built-in record and sets up the adapters.
    void ContinueInitialization();
    /// Rebuilds the three lists from allAdvertisers.
    void ApplySettings(bool isRemoteConfigApplySetting);
    /// Starts the settings file download, or enables interstitials when there is none.
    void LoadFile();
    /// Takes the downloaded settings; false when they cannot be applied.
    bool UpdateSettings(const AdOrder& adOrder);
    /// The first ready network of the list, or null.
    const Advertiser* UseOrder(const std::vector<Advertiser>& list, SupportedAdTypes adType) const;
    /// A ready network drawn by weight, or null.
    const Advertiser* UsePercent(const std::vector<Advertiser>& list,
                                 SupportedAdTypes adType) const;
    /// Allows interstitial loading on every adapter.
    void TriggerLoadInterstitialWhenCantLoadRemoteFile();

    /// The connectivity test, answered once: false when the networks are known to be out of
    /// reach; else a GET of the configured test address, false when it fails or outlasts the
    /// HTTP time-out; else whether the networks know themselves reachable (simulated ones do).
    void TestConnection(Done done);
    /// The built-in record as read, or null before initialisation or when it was missing.
    const AdSettingsData* Settings() const { return _settings ? &*_settings : nullptr; }

private:
    struct Scheduled {
        double due;
        std::function<void()> task;
    };
    void Schedule(std::int64_t delayMs, std::function<void()> task);
    void HandleRemoteFile(const std::optional<std::string>& text);
    engine::Routine InitializeRoutine();
    engine::Routine RemoteFileWatchdog();
    void Debug(const std::string& line) const;

    std::string _settingsData;
    std::optional<AdSettingsData> _settings;
    std::vector<std::unique_ptr<services::AdNetworkAdapter>> _adapters;
    std::vector<Scheduled> _scheduled;
};

}  // namespace tenfold
