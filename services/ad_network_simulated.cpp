/*
 * Plays the part of an ad network by answering requests from its settings instead of a server.
 * Initialize picks the outcome and the delay, requests set a loaded flag, and shows use that flag
 * up again. Delayed answers go through Later, which hands the work to the scheduler and runs it
 * only if the adapter still exists. Before Initialize, the defaults are a video fill and a 500 ms
 * delay.
 */
#include "services/ad_network_simulated.h"

#include <charconv>
#include <utility>

#include "platform/platform.h"

namespace services {
namespace {

constexpr std::int64_t kMaxDelayMs = 60000;

SimulatedAdNetwork::Fill FillOf(const AdPlatformSettings& settings) {
    const auto it = settings.find("fill");
    if (it == settings.end()) return SimulatedAdNetwork::Fill::Video;
    if (it->second == "none") return SimulatedAdNetwork::Fill::None;
    if (it->second == "fail") return SimulatedAdNetwork::Fill::Fail;
    if (it->second == "closeEarly") return SimulatedAdNetwork::Fill::CloseEarly;
    return SimulatedAdNetwork::Fill::Video;
}

// Accepts only a whole decimal number from 0 to kMaxDelayMs. "250" gives 250, while "250ms" stops
// short of the end and "60001" is over the bound, so both give the fallback. Initialize passes the
// current delay as that fallback, so a bad or absent value changes nothing.
std::int64_t DelayOf(const AdPlatformSettings& settings, std::int64_t fallback) {
    const auto it = settings.find("delayMs");
    if (it == settings.end()) return fallback;
    std::int64_t value = 0;
    const char* end = it->second.data() + it->second.size();
    const auto [ptr, ec] = std::from_chars(it->second.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || value > kMaxDelayMs) return fallback;
    return value;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, AdScheduler schedule, bool online)
    : _name(std::move(name)), _schedule(std::move(schedule)), _online(online) {}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

template <class F>
void SimulatedAdNetwork::Later(F f) {
    // With no scheduler the work is dropped, so a callback held in f is not called.
    if (!_schedule) return;
    _schedule(_delayMs, [self = _liveness.HandleTo(*this), f = std::move(f)] {
        if (SimulatedAdNetwork* alive = self.Get()) f(*alive);
    });
}

void SimulatedAdNetwork::Initialize(AdConsent, AdConsent, const AdPlatformSettings& settings) {
    _fill = FillOf(settings);
    _delayMs = DelayOf(settings, _delayMs);
}

void SimulatedAdNetwork::RequestRewardVideo(Done done) {
    ++_rewardRequests;
    Later([done = std::move(done)](SimulatedAdNetwork& self) {
        // The connection and fill are read when the answer runs, so an Initialize made during the
        // delay decides the outcome.
        if (!self._online) {
            platform::GetLog().Info(self._name + ": no network");
            if (done) done(false);
            return;
        }
        const bool filled = self._fill == Fill::Video || self._fill == Fill::CloseEarly;
        if (self._fill == Fill::None) platform::GetLog().Info(self._name + ": no fill");
        if (self._fill == Fill::Fail) platform::GetLog().Info(self._name + ": request failed");
        // A request without fill leaves an earlier loaded video available.
        self._rewardLoaded = self._rewardLoaded || filled;
        if (done) done(filled);
    });
}

void SimulatedAdNetwork::ShowRewardVideo(Done done) {
    // A lambda with two parameters fits only DoneNamed, so this picks the other overload and does
    // not call itself.
    ShowRewardVideo([done = std::move(done)](bool earned, const std::string&) {
        if (done) done(earned);
    });
}

void SimulatedAdNetwork::ShowRewardVideo(DoneNamed done) {
    // With nothing loaded the callback runs at once, before this method returns, and not through
    // the scheduler.
    if (!_rewardLoaded) {
        if (done) done(false, _name);
        return;
    }
    // One loaded video is one show.
    _rewardLoaded = false;
    Later([done = std::move(done)](SimulatedAdNetwork& self) {
        if (done) done(self._fill != Fill::CloseEarly, self._name);
    });
}

void SimulatedAdNetwork::RequestInterstitial() {
    // Interstitials load only after SetInterstitialLoading(true). A request stopped here is not
    // counted, whereas a rewarded one is counted even offline.
    if (!_interstitialLoading || !_online) return;
    ++_interstitialRequests;
    Later([](SimulatedAdNetwork& self) {
        if (self._fill == Fill::Video || self._fill == Fill::CloseEarly)
            self._interstitialLoaded = true;
    });
}

void SimulatedAdNetwork::ShowInterstitial(std::function<void()> closed) {
    ShowInterstitial([closed = std::move(closed)](const std::string&) {
        if (closed) closed();
    });
}

void SimulatedAdNetwork::ShowInterstitial(std::function<void(const std::string&)> closed) {
    // With nothing loaded, closed is not called, so callers should check IsInterstitialAvailable
    // first.
    if (!_interstitialLoaded) return;
    _interstitialLoaded = false;
    Later([closed = std::move(closed)](SimulatedAdNetwork& self) {
        if (closed) closed(self._name);
    });
}

void SimulatedAdNetwork::ShowBanner(int position, int type, BannerDone done) {
    // Banners are never served.
    if (done) done(false, position, type);
}

void SimulatedAdNetwork::UpdateConsent(AdConsent, AdConsent) {}

std::unique_ptr<AdNetworkAdapter> SimulatedAdNetworkProvider::Create(int, const std::string& name,
                                                                     AdScheduler schedule) {
    return std::make_unique<SimulatedAdNetwork>(name, std::move(schedule), _online);
}

}  // namespace services
