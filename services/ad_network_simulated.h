#pragma once
// A stand-in ad network that serves test videos without any network access. It answers after a
// short delay through the scheduler. Its platform settings pick the path to exercise:
//   "fill": "video" (default), "none" (no fill), "fail" (request error), "closeEarly" (the
//   video is closed before the reward); "delayMs": the answer delay (default 500, at most 60000).
// An offline network (no connection) loads nothing: every request fails.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/handle.h"
#include "services/ad_network.h"

namespace services {

class SimulatedAdNetwork final : public AdNetworkAdapter {
public:
    enum class Fill { Video, None, Fail, CloseEarly };

    SimulatedAdNetwork(std::string name, AdScheduler schedule, bool online = true);
    ~SimulatedAdNetwork() override;

    void Initialize(AdConsent consent, AdConsent ccpaConsent,
                    const AdPlatformSettings& settings) override;
    bool IsRewardVideoAvailable() override { return _rewardLoaded; }
    void RequestRewardVideo(Done done) override;
    void ShowRewardVideo(Done done) override;
    void ShowRewardVideo(DoneNamed done) override;
    void SetInterstitialLoading(bool enabled) override { _interstitialLoading = enabled; }
    void RequestInterstitial() override;
    bool IsInterstitialAvailable() override { return _interstitialLoaded; }
    void ShowInterstitial(std::function<void()> closed) override;
    void ShowInterstitial(std::function<void(const std::string&)> closed) override;
    bool IsBannerAvailable() override { return false; }
    void ShowBanner(int position, int type, BannerDone done) override;
    void HideBanner() override {}
    bool BannerAlreadyUsed() override { return false; }
    void ResetBannerUsage() override {}
    void UpdateConsent(AdConsent consent, AdConsent ccpaConsent) override;
    const std::string& Name() const override { return _name; }

    /// The behaviour chosen by the settings.
    Fill GetFill() const { return _fill; }
    /// Whether interstitial loading is allowed.
    bool InterstitialLoadingEnabled() const { return _interstitialLoading; }
    /// Requests made so far (rewarded, interstitial).
    int RewardRequests() const { return _rewardRequests; }
    int InterstitialRequests() const { return _interstitialRequests; }

private:
    // Drops scheduled answers that outlive the adapter.
    template <class F>
    void Later(F f);

    std::string _name;
    AdScheduler _schedule;
    Fill _fill = Fill::Video;
    std::int64_t _delayMs = 500;
    bool _online = true;
    bool _rewardLoaded = false;
    bool _rewardLoading = false;
    bool _interstitialLoading = false;
    bool _interstitialLoaded = false;
    int _rewardRequests = 0;
    int _interstitialRequests = 0;
    platform::HandleAnchor _liveness;  // scheduled answers find null once the adapter is gone
};

/// Makes a simulated adapter for every network. Online unless the environment says otherwise:
/// the videos are served locally, so no test address needs asking.
class SimulatedAdNetworkProvider final : public AdNetworkProvider {
public:
    explicit SimulatedAdNetworkProvider(bool online = NetworkOnlineByEnvironment())
        : _online(online) {}

    std::unique_ptr<AdNetworkAdapter> Create(int advertiser, const std::string& name,
                                             AdScheduler schedule) override;
    std::optional<bool> Reachable() const override { return _online; }

private:
    bool _online;
};

}  // namespace services
