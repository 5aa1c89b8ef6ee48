/*
 * Runs the ad networks for the game: it parses the built-in record, creates an adapter for each
 * enabled network and picks a network when a rewarded video is to be shown. Initialize leads
 * through ContinueInitialization to ApplySettings, which derives three sorted lists from
 * allAdvertisers, and then to LoadFile, whose download may change allAdvertisers and rebuild the
 * lists. The lists hold copies whose adapter pointers refer to objects owned by _adapters. Adapter
 * timers and HTTP answers reach the object through a weak reference to _self, which OnDestroy
 * nulls, so late ones do nothing.
 */
#include "ads/advertisements.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "platform/platform.h"
#include "services/services.h"

namespace tenfold {
namespace {

// Indexed by the numeric value of SupportedAdvertisers, so the order here must follow the enum: 4
// gives "Corvada". The same text is passed to the adapter factory.
constexpr const char* kAdvertiserNames[kSupportedAdvertiserCount] = {
    "Admob",  "Vungle",   "AdColony", "Chartboost", "Corvada",
    "Heyzap", "AppLovin", "Facebook", "MoPub",      "IronSource"};

const AdTypeSettings& SettingsOf(const MediationSettings& m, SupportedAdTypes type) {
    switch (type) {
        case SupportedAdTypes::Banner:
            return m.bannerSettings;
        case SupportedAdTypes::Interstitial:
            return m.interstitialSettings;
        default:
            return m.rewardedSettings;
    }
}

// A missing key, or a stored value other than 1 and 2, reads as Unset.
UserConsent ReadConsent(std::string_view key) {
    const int value = platform::GetPrefs().GetInt(key, 0);
    return value == 1 ? UserConsent::Accept : value == 2 ? UserConsent::Deny : UserConsent::Unset;
}

// The cast carries the number over unchanged, so both enums must keep the same values for the same
// answers.
services::AdConsent ToPlatform(UserConsent consent) {
    return static_cast<services::AdConsent>(static_cast<int>(consent));
}

// The prefix "http" covers https as well. The comparison is case sensitive, so an address starting
// with "HTTP" is treated as if no file were configured.
bool AcceptedScheme(const std::string& url) {
    return url.starts_with("http") || url.starts_with("file");
}

}  // namespace

Advertisements& Advertisements::Instance(engine::Engine& engine, std::string_view settingsData) {
    if (instance) return *instance;
    engine::Scene* scene = engine.ActiveScene();
    engine::Node& holder = scene->CreateRoot(std::string(kHolderName));
    holder.DontDestroyOnLoad();
    auto& ads = holder.AddComponent<Advertisements>();
    // Copied because parsing happens later, in ContinueInitialization, when the caller's view may
    // no longer be valid.
    ads._settingsData = std::string(settingsData);
    ads._gate = std::make_unique<MainThreadGate>(engine);
    instance = &ads;
    return ads;
}

void Advertisements::OnDestroy() {
    *_self = nullptr;
    if (_gate) _gate->Close();
    _scheduled.clear();
    // Only the object holding the slot may clear it; otherwise destroying another one would
    // unregister the live object.
    if (instance == this) {
        instance = nullptr;
        // The object lives as long as its engine; a new engine starts afresh.
        initialized = false;
    }
}

void Advertisements::Update(float) {
    if (_scheduled.empty()) return;
    const double now = GetEngine().UnscaledTime();
    // Due tasks are taken out of _scheduled before any of them runs, because a task may call
    // Schedule and so invalidate the iterators of this loop. A task added that way waits for a
    // later Update, even with a delay of 0.
    std::vector<std::function<void()>> due;
    for (auto it = _scheduled.begin(); it != _scheduled.end();) {
        if (it->due <= now) {
            due.push_back(std::move(it->task));
            it = _scheduled.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& task : due) task();
}

// Due times are in seconds of unscaled engine time: a delay of 1500 ms asked for at 10.0 falls due
// at 11.5, and runs in the first Update at or after that.
void Advertisements::Schedule(std::int64_t delayMs, std::function<void()> task) {
    _scheduled.push_back(
        {GetEngine().UnscaledTime() + static_cast<double>(delayMs) / 1000.0, std::move(task)});
}

void Advertisements::Debug(const std::string& line) const {
    if (debug) platform::GetLog().Info(line);
}

void Advertisements::Initialize() {
    if (initialized) return;
    // Set before the routine starts, so a second call cannot create the adapters twice.
    initialized = true;
    StartRoutine(InitializeRoutine());
}

engine::Routine Advertisements::InitializeRoutine() {
    ContinueInitialization();
    co_await engine::NextFrame();
}

void Advertisements::ContinueInitialization() {
    platform::Log& log = platform::GetLog();
    _settings = ParseAdSettingsData(_settingsData);
    if (!_settings) {
        log.Error("Advertisements: the ad settings \"AdSettingsData\" are missing or damaged");
        // With no settings there are no adapters, the lists stay empty and no download starts.
        // Later rewarded requests and shows then return false.
        return;
    }
    bannerMediation = _settings->bannerMediation;
    interstitialMediation = _settings->interstitialMediation;
    rewardedMediation = _settings->rewardedMediation;
    debug = _settings->debugMode;
    // Also covers a direct call to this public method, after which Initialize does nothing.
    initialized = true;

    // Adapters keep this scheduler and may use it after the object is gone, so it holds a weak
    // reference instead of the object itself.
    std::weak_ptr<Advertisements*> self = _self;
    const services::AdScheduler schedule = [self](std::int64_t delayMs,
                                                  std::function<void()> task) {
        const auto alive = self.lock();
        if (alive && *alive) (*alive)->Schedule(delayMs, std::move(task));
    };
    for (int id = 0; id < kSupportedAdvertiserCount; ++id) {
        const auto network = static_cast<SupportedAdvertisers>(id);
        // The first entry for the network with useSDK set wins; further entries for the same
        // network are ignored.
        const auto entry = std::find_if(
            _settings->advertisers.begin(), _settings->advertisers.end(),
            [network](const AdvertiserEntry& e) { return e.advertiser == network && e.useSDK; });
        if (entry == _settings->advertisers.end()) continue;
        const auto mediation =
            std::find_if(_settings->mediationSettings.begin(), _settings->mediationSettings.end(),
                         [network](const MediationSettings& m) { return m.advertiser == network; });
        auto adapter = services::GetAdNetworks().Create(id, kAdvertiserNames[id], schedule);
        // A network the factory cannot supply is left out, so each stored advertiserScript is
        // non-null.
        if (!adapter) continue;
        Advertiser advertiser;
        advertiser.advertiserScript = adapter.get();
        advertiser.advertiser = network;
        if (mediation != _settings->mediationSettings.end()) {
            advertiser.mediationSettings = *mediation;
        } else {
            // With no mediation row, all orders and weights stay 0 and the network enters no list.
            // The id is still needed, because UpdateSettings matches by it and a downloaded row
            // can then bring the network in.
            advertiser.mediationSettings.advertiser = network;
            advertiser.mediationSettings.advertiserName = kAdvertiserNames[id];
        }
        advertiser.platformSettings = entry->platformSettings;
        // Moving the unique_ptr, or growing the vector, does not move the adapter itself, so the
        // raw pointer taken above stays valid.
        _adapters.push_back(std::move(adapter));
        allAdvertisers.push_back(std::move(advertiser));
    }

    const UserConsent consent = ReadConsent(kUserConsent);
    const UserConsent ccpa = ReadConsent(kCcpaConsent);
    Debug(std::string("User GDPR consent is set to: ") + ConsentName(consent));
    Debug(std::string("User CCPA consent is set to: ") + ConsentName(ccpa));
    for (const Advertiser& a : allAdvertisers)
        a.advertiserScript->Initialize(ToPlatform(consent), ToPlatform(ccpa), a.platformSettings);
    // The built-in lists are in place before the download starts and serve until, or unless, a
    // valid file replaces them. Passing false leaves the adapters' interstitial switches alone;
    // LoadFile and what follows it decide those.
    ApplySettings(false);
    LoadFile();
}

void Advertisements::ApplySettings(bool isRemoteConfigApplySetting) {
    platform::Log& log = platform::GetLog();
    Debug(std::string("Banner mediation type: ") + MediationName(bannerMediation));
    Debug(std::string("Interstitial mediation type: ") + MediationName(interstitialMediation));
    Debug(std::string("Rewarded mediation type: ") + MediationName(rewardedMediation));
    std::vector<Advertiser> banner, interstitial, rewarded;
    // Only the field of the active mode decides membership. A network with orderAndroid 2 and
    // weightAndroid 0 is listed under OrderMediation but left out under PercentMediation.
    const auto key = [](SupportedMediation mode, const AdTypeSettings& s) {
        return mode == SupportedMediation::OrderMediation ? s.orderAndroid : s.weightAndroid;
    };
    for (const Advertiser& a : allAdvertisers) {
        const MediationSettings& m = a.mediationSettings;
        if (key(bannerMediation, m.bannerSettings) != 0) banner.push_back(a);
        const bool order = interstitialMediation == SupportedMediation::OrderMediation;
        if (order) log.Info(std::to_string(m.interstitialSettings.orderAndroid));
        const bool include = key(interstitialMediation, m.interstitialSettings) != 0;
        if (include) interstitial.push_back(a);
        // With downloaded settings the switch is set both ways, so a network the file excludes is
        // turned off even if the time-out had already turned it on.
        if (isRemoteConfigApplySetting) {
            a.advertiserScript->SetInterstitialLoading(include);
            log.Info(std::string("Advertiments: ApplySettings ") +
                     (order ? "(Order)" : "(weight)") +
                     " => LoadInterstitial: " + (include ? "true" : "false"));
        }
        if (key(rewardedMediation, m.rewardedSettings) != 0) rewarded.push_back(a);
    }
    const auto sortList = [](std::vector<Advertiser>& list, SupportedMediation mode,
                             SupportedAdTypes type) {
        // Orders sort upwards and weights downwards: orders 3, 1, 2 become 1, 2, 3, while weights
        // 20, 50, 30 become 50, 30, 20. The stable sort keeps equal networks in allAdvertisers
        // order, which is by network id.
        std::stable_sort(list.begin(), list.end(),
                         [mode, type](const Advertiser& x, const Advertiser& y) {
                             const AdTypeSettings& a = SettingsOf(x.mediationSettings, type);
                             const AdTypeSettings& b = SettingsOf(y.mediationSettings, type);
                             return mode == SupportedMediation::OrderMediation
                                        ? a.orderAndroid < b.orderAndroid
                                        : a.weightAndroid > b.weightAndroid;
                         });
    };
    sortList(banner, bannerMediation, SupportedAdTypes::Banner);
    sortList(interstitial, interstitialMediation, SupportedAdTypes::Interstitial);
    sortList(rewarded, rewardedMediation, SupportedAdTypes::Rewarded);
    bannerAdvertisers = std::move(banner);
    interstitialAdvertisers = std::move(interstitial);
    rewardedAdvertisers = std::move(rewarded);
}

void Advertisements::LoadFile() {
    const std::string url = _settings ? _settings->externalFileUrl : std::string();
    if (url.empty() || !AcceptedScheme(url)) {
        TriggerLoadInterstitialWhenCantLoadRemoteFile();
        return;
    }
    // Started before the request, so the waiting time covers the whole download, including one
    // that never answers.
    StartRoutine(RemoteFileWatchdog());
    platform::Log& log = platform::GetLog();
    log.Info("Advertiments: External file loading....");
    Debug("URL: " + url);
    std::weak_ptr<Advertisements*> self = _self;
    services::GetHttp().FetchText(url, _gate ? _gate->Poster() : services::MainThreadPoster{},
                                  [self](std::optional<std::string> text) {
                                      const auto alive = self.lock();
                                      if (alive && *alive) (*alive)->HandleRemoteFile(text);
                                  });
}

engine::Routine Advertisements::RemoteFileWatchdog() {
    platform::GetLog().Info("Advertiments: TriggerHandleIfLoadRemoteFileNotCallBack");
    co_await engine::WaitRealSeconds(kRemoteFileTimeout);
    // The time-out does not cancel the download. A file arriving later is still applied by
    // HandleRemoteFile, which then sets each interstitial switch anew.
    if (!isLoadRemoteFileCallBackCalled) TriggerLoadInterstitialWhenCantLoadRemoteFile();
}

void Advertisements::HandleRemoteFile(const std::optional<std::string>& text) {
    // Set for failed answers as well: each failure path below enables interstitials itself, so the
    // watchdog need not do it again.
    isLoadRemoteFileCallBackCalled = true;
    platform::Log& log = platform::GetLog();
    if (!text || text->empty()) {
        log.Info("Advertiments: Load External File Error");
        TriggerLoadInterstitialWhenCantLoadRemoteFile();
        return;
    }
    const std::optional<AdOrder> order = ParseAdOrder(*text);
    // A rejected file changes nothing in the current modes or lists; interstitial loading is
    // enabled and the built-in settings stay in force.
    if (!order || !UpdateSettings(*order)) {
        TriggerLoadInterstitialWhenCantLoadRemoteFile();
        if (debug) log.Error("File was not in correct format");
        return;
    }
}

bool Advertisements::UpdateSettings(const AdOrder& adOrder) {
    platform::GetLog().Info(MediationName(adOrder.interstitialMediation));
    bannerMediation = adOrder.bannerMediation;
    interstitialMediation = adOrder.interstitialMediation;
    rewardedMediation = adOrder.rewardedMediation;
    // A row replaces the network's mediation settings as a whole. Networks the file does not
    // mention keep their earlier row, rows for networks without an adapter match nothing, and the
    // last of several rows for one network wins.
    for (const MediationSettings& entry : adOrder.advertisers)
        for (Advertiser& a : allAdvertisers)
            if (a.mediationSettings.advertiser == entry.advertiser) a.mediationSettings = entry;
    Debug("File Config Loaded");
    // Must come after the changes above, since the per-kind lists are copies and would otherwise
    // keep the old orders and weights.
    ApplySettings(true);
    return true;
}

void Advertisements::TriggerLoadInterstitialWhenCantLoadRemoteFile() {
    platform::GetLog().Info("Advertiments: TriggerLoadInterstitialWhenCantLoadRemoteFile");
    // Goes through allAdvertisers, not interstitialAdvertisers, so networks with an interstitial
    // order or weight of 0 are switched on too.
    for (const Advertiser& a : allAdvertisers) a.advertiserScript->SetInterstitialLoading(true);
}

// Relies on ApplySettings having sorted the list, so the first ready network is the one with the
// lowest order. The pointer refers into the list and is good only until the lists are rebuilt.
const Advertiser* Advertisements::UseOrder(const std::vector<Advertiser>& list,
                                           SupportedAdTypes) const {
    for (const Advertiser& a : list)
        if (a.advertiserScript->IsRewardVideoAvailable()) return &a;
    return nullptr;
}

// Adds up the weights of the ready networks and picks the first whose running total exceeds the
// draw. With weights 50, 30 and 20 the totals are 50, 80 and 100: a draw of 49 picks the first, 50
// the second and 80 the third. If the second is not ready, the totals are 50 and 70, so its share
// is spread over the others.
const Advertiser* Advertisements::UsePercent(const std::vector<Advertiser>& list,
                                             SupportedAdTypes adType) const {
    std::vector<std::pair<const Advertiser*, std::int64_t>> ready;
    std::int64_t total = 0;
    for (const Advertiser& a : list) {
        if (!a.advertiserScript->IsRewardVideoAvailable()) continue;
        // A negative weight counts as 0, which keeps the totals from falling. A network of weight
        // 0 adds nothing to the total before it and so cannot be drawn.
        total += std::max<std::int64_t>(0, SettingsOf(a.mediationSettings, adType).weightAndroid);
        ready.emplace_back(&a, total);
        Debug(a.mediationSettings.advertiserName + " weight " + std::to_string(total));
    }
    // The engine's range takes ints; weights beyond that cannot be drawn fairly.
    if (ready.empty() || total <= 0 || total > std::numeric_limits<int>::max()) return nullptr;
    const int r = platform::GetAdRandom().Range(0, static_cast<int>(total));
    for (const auto& [advertiser, sum] : ready) {
        // The comparison must be strict: with >=, a draw of 50 in the example would still pick the
        // first network.
        if (sum > r) {
            Debug("SHOW AD FROM: " + advertiser->mediationSettings.advertiserName + " weight " +
                  std::to_string(r));
            return advertiser;
        }
    }
    return nullptr;
}

bool Advertisements::CanShowAds() {
    const platform::Prefs& prefs = platform::GetPrefs();
    // A device that has never stored the switch may show ads.
    return !prefs.HasKey(kRemoveAds) || prefs.GetInt(kRemoveAds) == 0;
}

void Advertisements::RemoveAds(bool remove) {
    platform::Prefs& prefs = platform::GetPrefs();
    prefs.SetInt(kRemoveAds, remove ? 1 : 0);
    std::string error;
    // A failed save is logged but not reported to the caller.
    if (!prefs.Save(&error)) platform::GetLog().Error("RemoveAds not saved: " + error);
}

void Advertisements::RequestInterstitialVideo() {
    for (const Advertiser& a : interstitialAdvertisers) {
        Debug("Request interstitial video from " + a.advertiserScript->Name());
        a.advertiserScript->RequestInterstitial();
    }
}

bool Advertisements::IsInterstitialAvailable() const {
    // The remove-ads switch is tested here for interstitials; the rewarded methods below do not
    // consult it.
    if (!CanShowAds()) return false;
    return std::any_of(
        interstitialAdvertisers.begin(), interstitialAdvertisers.end(),
        [](const Advertiser& a) { return a.advertiserScript->IsInterstitialAvailable(); });
}

bool Advertisements::IsRewardVideoAvailable() const {
    return std::any_of(
        rewardedAdvertisers.begin(), rewardedAdvertisers.end(),
        [](const Advertiser& a) { return a.advertiserScript->IsRewardVideoAvailable(); });
}

// With three networks, index 1 asks the second and returns true, while index 2 asks the last and
// returns false. An index outside the list also returns false, but asks no network and never calls
// the callback.
bool Advertisements::RequestRewardVideo(Done callback, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= rewardedAdvertisers.size()) return false;
    const Advertiser& a = rewardedAdvertisers[static_cast<std::size_t>(index)];
    Debug("Request reward video from " + a.advertiserScript->Name());
    a.advertiserScript->RequestRewardVideo(std::move(callback));
    return static_cast<std::size_t>(index) + 1 < rewardedAdvertisers.size();
}

bool Advertisements::ShowRewardedVideo(Done callback) {
    const Advertiser* chosen = rewardedMediation == SupportedMediation::OrderMediation
                                   ? UseOrder(rewardedAdvertisers, SupportedAdTypes::Rewarded)
                                   : UsePercent(rewardedAdvertisers, SupportedAdTypes::Rewarded);
    // Nothing is ready, or the weighted draw found no usable weight; the callback is dropped
    // uncalled and the false result tells the caller so.
    if (!chosen) return false;
    Debug("Rewarded video loaded from " + chosen->advertiserScript->Name());
    chosen->advertiserScript->ShowRewardVideo(std::move(callback));
    return true;
}

void Advertisements::TestConnection(Done done) {
    const std::optional<bool> known = services::GetAdNetworks().Reachable();
    const std::string url = _settings ? _settings->connectionTestUrl : std::string();
    // A network known to be unreachable needs no asking; one that knows it is reachable still
    // lets a configured address have the last word.
    if ((known && !*known) || url.empty() || !_gate) {
        // Without a probe, the answer is what the networks know of themselves, and false when they
        // do not know.
        done(known.value_or(false));
        return;
    }
    // Exactly one answer: the probe's, or false once the client's time-out has passed.
    auto once = std::make_shared<Done>(std::move(done));
    // The time-out and the probe share one stored callback. Whichever comes first empties it
    // before calling, so the other finds nothing to call.
    auto answer = [once](bool ok) {
        if (Done d = std::exchange(*once, nullptr)) d(ok);
    };
    std::weak_ptr<Advertisements*> self = _self;
    // This task lives in _scheduled, which OnDestroy clears, and the probe's answer checks the
    // weak reference. After destruction, therefore, neither path calls done.
    Schedule(services::HttpClient::kTimeoutMs, [answer] { answer(false); });
    services::GetHttp().Probe(url, _gate->Poster(), [self, answer](bool ok) {
        const auto alive = self.lock();
        if (alive && *alive) answer(ok);
    });
}

}  // namespace tenfold
