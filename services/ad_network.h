#pragma once
// What the game asks of one ad network's SDK: rewarded videos, interstitials and banners.
// Every callback comes on the main thread; the adapter never calls back from inside a request.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace services {

/// The user's answer to a consent question (GDPR or CCPA); the values are stored as they are.
enum class AdConsent { Unset = 0, Accept = 1, Deny = 2 };

/// A network's per-platform ids and switches, handed to its adapter unread by the game.
using AdPlatformSettings = std::map<std::string, std::string>;

/// Runs a task on the main thread after at least `delayMs` milliseconds.
using AdScheduler = std::function<void(std::int64_t delayMs, std::function<void()> task)>;

class AdNetworkAdapter {
public:
    using Done = std::function<void(bool)>;
    using DoneNamed = std::function<void(bool, const std::string&)>;
    using BannerDone = std::function<void(bool success, int position, int type)>;

    virtual ~AdNetworkAdapter() = default;
    /// Starts the SDK with the consent answers and the network's settings.
    virtual void Initialize(AdConsent consent, AdConsent ccpaConsent,
                            const AdPlatformSettings& settings) = 0;
    /// A rewarded video is loaded and can be shown.
    virtual bool IsRewardVideoAvailable() = 0;
    /// Loads a rewarded video; `done(true)` when loaded, `done(false)` when none could be had.
    virtual void RequestRewardVideo(Done done) = 0;
    /// Shows the loaded video; `done(true)` when the reward was earned.
    virtual void ShowRewardVideo(Done done) = 0;
    /// As ShowRewardVideo, the callback also gets the network's name.
    virtual void ShowRewardVideo(DoneNamed done) = 0;
    /// Allows or forbids interstitial loading.
    virtual void SetInterstitialLoading(bool enabled) = 0;
    /// Loads an interstitial when loading is allowed.
    virtual void RequestInterstitial() = 0;
    /// An interstitial is loaded.
    virtual bool IsInterstitialAvailable() = 0;
    /// Shows the interstitial; `closed` runs when it is dismissed.
    virtual void ShowInterstitial(std::function<void()> closed) = 0;
    /// As ShowInterstitial, the callback gets the network's name.
    virtual void ShowInterstitial(std::function<void(const std::string&)> closed) = 0;
    /// A banner is loaded.
    virtual bool IsBannerAvailable() = 0;
    /// Shows a banner at a position and of a type; reports (success, position, type).
    virtual void ShowBanner(int position, int type, BannerDone done) = 0;
    /// Hides the banner.
    virtual void HideBanner() = 0;
    /// This adapter's banner was used since the last banner request.
    virtual bool BannerAlreadyUsed() = 0;
    /// Clears the banner-used mark.
    virtual void ResetBannerUsage() = 0;
    /// Passes new consent answers on to the SDK.
    virtual void UpdateConsent(AdConsent consent, AdConsent ccpaConsent) = 0;
    /// The network's name, for logs.
    virtual const std::string& Name() const = 0;
};

/// Creates the adapter of one network; the platform bundle holds one.
class AdNetworkProvider {
public:
    virtual ~AdNetworkProvider() = default;
    /// The adapter for network `advertiser` (its name for logs), or null when none exists.
    /// `schedule` must stay usable for the adapter's whole life.
    virtual std::unique_ptr<AdNetworkAdapter> Create(int advertiser, const std::string& name,
                                                     AdScheduler schedule) = 0;
    /// Whether the networks can be reached, when the provider knows without asking the outside
    /// world (a simulated network does); none when a test address has to be asked.
    virtual std::optional<bool> Reachable() const { return std::nullopt; }
};

/// False when the environment says TENFOLD_NETWORK=offline (or "off", "0"): the simulated
/// networks then behave as a device without a connection.
bool NetworkOnlineByEnvironment();

}  // namespace services
