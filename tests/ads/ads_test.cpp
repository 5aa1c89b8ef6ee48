// The ad facade and the mediation layer over simulated networks, in a small headless scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/ad_settings_data.h"
#include "ads/ads_manager.h"
#include "ads/ads_rules.h"
#include "ads/advertisements.h"
#include "ads/trigger_ads_controller.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "services/ad_network_simulated.h"
#include "services/http_client.h"
#include "services/services.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_server.h"
#include "tests/support/param_name.h"

namespace tenfold {
namespace {

// Builds one mediation entry that uses the same order and weight for banner, interstitial and
// rewarded ads. The values go into the Android fields, while the iOS and Windows ones stay 0.
std::string Network(int id, const char* name, int order, int weight, const char* fill) {
    const std::string t =
        "{\"adType\":3,\"orderAndroid\":" + std::to_string(order) +
        ",\"orderiOS\":0,\"orderWindows\":0,\"weightAndroid\":" + std::to_string(weight) +
        ",\"weightiOS\":0,\"weightWindows\":0}";
    (void)fill;
    return "{\"advertiser\":" + std::to_string(id) + ",\"advertiserName\":\"" + name +
           "\",\"bannerSettings\":" + t + ",\"interstitialSettings\":" + t +
           ",\"rewardedSettings\":" + t + "}";
}

// Two networks (Admob, IronSource) with the given fills, orders 1 and 2, weights 70 and 30.
std::string Settings(const char* fillA, const char* fillB, int rewardedMode = 0,
                     const std::string& url = "") {
    // Both networks get a 100 ms delay, which is why the tests step 0.3 s before expecting one
    // answer and 0.5 s when two networks fail in turn.
    return "{\"debugMode\":false,\"bannerMediation\":0,\"interstitialMediation\":0,"
           "\"rewardedMediation\":" +
           std::to_string(rewardedMode) + ",\"externalFileUrl\":\"" + url +
           "\",\"mediationSettings\":[" + Network(0, "Admob", 1, 70, fillA) + "," +
           Network(9, "IronSource", 2, 30, fillB) +
           "],\"advertisers\":[{\"advertiser\":0,\"useSDK\":true,\"platformSettings\":{\"fill\":"
           "\"" +
           fillA +
           "\",\"delayMs\":\"100\"}},{\"advertiser\":9,\"useSDK\":true,"
           "\"platformSettings\":{\"fill\":\"" +
           fillB + "\",\"delayMs\":\"100\"}}]}";
}

// Gives a test a fresh scene holding the facade and its trigger. Boot must come first, because
// Mediation and Facade dereference the live instances without a null check. One test may call Boot
// repeatedly, and each call replaces the harness.
class AdsTest : public ::testing::Test {
protected:
    /// `prepare` runs on the installed platform bundle before the scene starts.
    void Boot(std::string settings, const std::function<void()>& prepare = {}) {
        // Kept in a member because the scene builder captures just `this` and reads the text when
        // the scene is built.
        _settings = std::move(settings);
        h.reset();  // an earlier harness puts its predecessor's bundle back as it goes
        h = std::make_unique<support::Harness>([this](engine::Engine& e) {
            e.RegisterScene("Ads", 0, [this](engine::Scene& scene) {
                engine::Node& root = scene.CreateRoot("Canvas");
                auto& ads = root.AddChild("Ads").AddComponent<AdsManager>();
                ads.adSettingsData = _settings;
                // Child 0 is the "Ads" node added above, so both components share one node.
                root.Child(0).AddComponent<TriggerAdsController>();
            });
        });
        if (prepare) prepare();
        // A failed assertion here leaves Boot but not the test that called it.
        ASSERT_TRUE(h->Boot("Ads"));
        h->Step(2);
    }
    Advertisements& Mediation() { return *Advertisements::instance; }
    AdsManager& Facade() { return *AdsManager::instance; }

    std::string _settings;
    std::unique_ptr<support::Harness> h;
};

// The interval is reserved when a request is made, not when its answer arrives: the stamp equals
// the monotonic clock right after the call. About 30.3 s later the 60000 ms limit still applies,
// so the second request is refused within the call itself.
TEST_F(AdsTest, RequestRuleReservesAndRefusesWithinTheLimit) {
    Boot(Settings("video", "video"));
    GameManager::CurrentGameData().limitRequestRewardAds = 60000;
    int answers = 0, loaded = 0;
    Facade().RequestRewardVideo([&](bool ok) {
        ++answers;
        loaded += ok;
    });
    const std::int64_t reserved = AdsRules::lastTimeRequestRewardsAds;
    EXPECT_EQ(reserved, h->Clock().MonotonicMilliseconds());
    h->StepSeconds(0.3);
    EXPECT_EQ(loaded, 1);
    h->StepSeconds(30);
    bool refused = false;
    Facade().RequestRewardVideo([&](bool ok) {
        refused = !ok;
        ++answers;
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(answers, 2);
    // A refusal must leave the stamp alone, or each impatient retry would lengthen the wait.
    EXPECT_EQ(AdsRules::lastTimeRequestRewardsAds, reserved);
}

// The request interval is measured on the monotonic clock: setting the device clock back an
// hour does not block videos for that hour, and setting it forward does not shorten the wait.
TEST_F(AdsTest, RequestIntervalIgnoresTheDeviceClock) {
    Boot(Settings("video", "video"));
    GameManager::CurrentGameData().limitRequestRewardAds = 60000;
    // The callback writes to a local by reference, so the answer has to land within the 0.3 s
    // stepped here. A refusal leaves the result false.
    const auto request = [this] {
        bool allowed = false;
        Facade().RequestRewardVideo([&](bool ok) { allowed = ok; });
        h->StepSeconds(0.3);
        return allowed;
    };
    EXPECT_TRUE(request());
    // One hour back. The following 61 s pass the 60 s limit on the monotonic clock, although the
    // device clock reads earlier than at the first request.
    h->Clock().Set(h->Clock().UtcMilliseconds() - 3'600'000);
    h->StepSeconds(61);
    EXPECT_TRUE(request()) << "a minute has passed, whatever the clock says";
    // Two hours forward from the set-back time. By the device clock the limit is long over, but
    // the monotonic clock has moved just over ten seconds since the last request.
    h->Clock().Set(h->Clock().UtcMilliseconds() + 7'200'000);
    h->StepSeconds(10);
    EXPECT_FALSE(request()) << "only ten seconds have passed";
}

// TriggerAds copies the record's flag into the stored preference. Both directions are checked,
// since a preference that could be set but not cleared would keep ads off for good.
TEST_F(AdsTest, HideAllStoresRemoveAdsAndRefusesRequests) {
    Boot(Settings("video", "video"));
    GameManager::CurrentGameData().isHideAllAds = true;
    h->Get("Ads").GetComponent<TriggerAdsController>()->TriggerAds();
    EXPECT_EQ(platform::GetPrefs().GetInt("RemoveAds"), 1);
    EXPECT_FALSE(Advertisements::CanShowAds());
    // Starts as the opposite of the expected answer, so a callback that never runs fails the check
    // too.
    bool answer = true;
    Facade().RequestRewardVideo([&](bool ok) { answer = ok; });
    EXPECT_FALSE(answer);
    GameManager::CurrentGameData().isHideAllAds = false;
    h->Get("Ads").GetComponent<TriggerAdsController>()->TriggerAds();
    EXPECT_EQ(platform::GetPrefs().GetInt("RemoveAds"), 0);
}

// One request tries network 0, whose failure moves the facade on to network 1, whose failure
// reaches the caller: two failures, one answer. The index is kept between requests, so the next
// one ends at 2 and the third finds no network there.
TEST_F(AdsTest, FailedRequestsFallThroughOnceThenStayPastTheList) {
    Boot(Settings("fail", "none"));
    int answers = 0;
    bool last = true;
    Facade().RequestRewardVideo([&](bool ok) {
        ++answers;
        last = ok;
    });
    h->StepSeconds(0.5);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(last);
    EXPECT_EQ(Facade().currentAdsTypeIndex, 1);
    // The second network's failure went straight to the caller; a new request moves on to 2.
    h->StepSeconds(61);
    Facade().RequestRewardVideo([&](bool) { ++answers; });
    h->StepSeconds(0.5);
    EXPECT_EQ(Facade().currentAdsTypeIndex, 2);
    EXPECT_EQ(answers, 2);
    // A refusal by the interval rule would call back with false and raise the count, so the wait
    // comes before the request whose silence is tested.
    h->StepSeconds(61);
    Facade().RequestRewardVideo([&](bool) { ++answers; });
    h->StepSeconds(0.5);
    EXPECT_EQ(answers, 2);  // past the list: no answer at all
}

// Pairs a simulated fill with the result its show should report. Both fills load successfully;
// they differ in whether the video earns the reward.
struct ShowCase {
    const char* fill;
    bool earned;
};

class ShowTest : public AdsTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowTest, ShowReportsWhetherTheRewardWasEarned) {
    Boot(Settings(GetParam().fill, GetParam().fill));
    bool loaded = false;
    Facade().RequestRewardVideo([&](bool ok) { loaded = ok; });
    h->StepSeconds(0.3);
    ASSERT_TRUE(loaded);
    int calls = 0;
    // Set to the wrong value first, so the final comparison proves that the callback wrote it.
    bool earned = !GetParam().earned;
    Facade().ShowRewardedVideo([&](bool ok) {
        ++calls;
        earned = ok;
    });
    h->StepSeconds(0.3);
    // One load pays for one show: the count must be 1 here and must stay 1 after the second
    // attempt below.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(earned, GetParam().earned);
    // Nothing left to show: no callback.
    Facade().ShowRewardedVideo([&](bool) { ++calls; });
    h->StepSeconds(0.3);
    EXPECT_EQ(calls, 1);
}

// The fill also names the case, so a failure report tells which ending broke.
INSTANTIATE_TEST_SUITE_P(Fills, ShowTest,
                         ::testing::Values(ShowCase{"video", true}, ShowCase{"closeEarly", false}),
                         [](const auto& info) { return support::ParamName(info.param.fill); });

// The return value says whether a network follows the given index, not whether a video loaded.
// With two networks, index 0 gives true, while index 1, the last, and index 2, past the end, give
// false.
TEST_F(AdsTest, RequestRewardVideoAnswersWhetherAnotherNetworkFollows) {
    Boot(Settings("video", "video"));
    EXPECT_TRUE(Mediation().RequestRewardVideo([](bool) {}, 0));
    EXPECT_FALSE(Mediation().RequestRewardVideo([](bool) {}, 1));
    EXPECT_FALSE(Mediation().RequestRewardVideo([](bool) {}, 2));
}

// `firstReady` decides whether Admob has a video, `draw` is the number the ad generator will
// return, and `chosen` is the network expected from the two.
struct PercentCase {
    bool firstReady;
    int draw;
    const char* chosen;
};

class PercentTest : public AdsTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PercentTest, PercentModeDrawsByRunningWeight) {
    const PercentCase c = GetParam();
    Boot(Settings(c.firstReady ? "video" : "none", "video", 1));
    // Both networks are asked directly by index, because the pick depends on which of them have a
    // video loaded. The facade would stop at the first success.
    Mediation().RequestRewardVideo([](bool) {}, 0);
    Mediation().RequestRewardVideo([](bool) {}, 1);
    h->StepSeconds(0.3);
    h->AdRandom().QueueInts({c.draw});
    // A deal queued on the game's generator stays there: the pick never draws from the deals,
    // so a game replays from its seed whichever network served its revive.
    h->Random().QueueInts({7});
    const Advertiser* a =
        Mediation().UsePercent(Mediation().rewardedAdvertisers, SupportedAdTypes::Rewarded);
    // Ends the test on null, since the next line dereferences the pick.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mediationSettings.advertiserName, c.chosen);
    // One number left on the game's generator and none on the ad generator shows that the pick
    // consumed exactly the queued ad draw.
    EXPECT_EQ(h->Random().PendingInts(), 1u);
    EXPECT_EQ(h->AdRandom().PendingInts(), 0u);
}

// With both ready the weights add up to 100: draws 0 to 69 fall to Admob and 70 to 99 to
// IronSource. Without Admob just IronSource's 30 remain, so 0 and 29 are the ends of its range.
// The cases sit on these borders, where an off-by-one would show.
INSTANTIATE_TEST_SUITE_P(
    Draws, PercentTest,
    ::testing::Values(PercentCase{true, 0, "Admob"}, PercentCase{true, 69, "Admob"},
                      PercentCase{true, 70, "IronSource"}, PercentCase{true, 99, "IronSource"},
                      PercentCase{false, 0, "IronSource"}, PercentCase{false, 29, "IronSource"}),
    [](const auto& info) {
        // Gives names such as FirstReady_Draw69; the draw is part of the name because several
        // cases share the same readiness.
        return std::string(info.param.firstReady ? "FirstReady" : "FirstNotReady") + "_Draw" +
               std::to_string(info.param.draw);
    });

// With an address the layer does not fetch, the built-in settings must stand: interstitial loading
// is enabled on each network and no download is reported as finished.
TEST_F(AdsTest, FtpUrlIsTreatedAsNone) {
    Boot(Settings("video", "video", 0, "ftp://example.invalid/ads.json"));
    for (const Advertiser& a : Mediation().allAdvertisers)
        EXPECT_TRUE(static_cast<services::SimulatedAdNetwork*>(a.advertiserScript)
                        ->InterstitialLoadingEnabled());
    EXPECT_FALSE(Mediation().isLoadRemoteFileCallBackCalled);
}

// The served file lists IronSource with order 0 and leaves Admob out. Order 0 takes a network out
// of the lists, while a network the file does not mention keeps its built-in place.
TEST_F(AdsTest, DownloadedFileWithZeroOrdersRemovesTheNetwork) {
    // Served from this machine: the client fetches only https, and http on loopback.
    support::LoopbackServer server(
        "{\"bannerMediation\":0,\"interstitialMediation\":0,\"rewardedMediation\":0,"
        "\"advertisers\":[" +
        Network(9, "IronSource", 0, 0, "") + "]}");
    Boot(Settings("video", "video", 0, server.Url() + "ad_order.json"));
    // The download runs in real time, so the loop sleeps between frames rather than just advancing
    // the simulated clock. 300 rounds of 5 ms allow at least 1.5 s before giving up.
    for (int i = 0; i < 300 && !Mediation().isLoadRemoteFileCallBackCalled; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        h->Step();
    }
    ASSERT_TRUE(Mediation().isLoadRemoteFileCallBackCalled);
    // An assertion rather than an expectation, because element 0 is read next.
    ASSERT_EQ(Mediation().rewardedAdvertisers.size(), 1u);
    EXPECT_EQ(Mediation().rewardedAdvertisers[0].mediationSettings.advertiserName, "Admob");
    EXPECT_EQ(Mediation().interstitialAdvertisers.size(), 1u);
    // The full list still holds both networks in settings order, so index 1 is IronSource. The
    // removal shows in the lists per ad kind and in the network's loading switch.
    const auto* iron =
        static_cast<services::SimulatedAdNetwork*>(Mediation().allAdvertisers[1].advertiserScript);
    EXPECT_FALSE(iron->InterstitialLoadingEnabled());
}

// A show is counted only when a network has a video to play.
TEST_F(AdsTest, OnlyAVideoActuallyShownIsCounted) {
    Boot(Settings("video", "video"));
    int answers = 0;
    // Nothing has been requested yet, so this show finds no video: neither the callback nor the
    // two log entries may appear.
    Facade().ShowRewardedVideo([&](bool) { ++answers; });
    h->StepSeconds(1);
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(h->Log().Contains("LogShowAdsSuccess"));
    EXPECT_FALSE(h->Log().Contains("LogWatchAdsGetRotate"));
    bool loaded = false;
    Facade().RequestRewardVideo([&](bool ok) { loaded = ok; });
    h->StepSeconds(0.3);
    ASSERT_TRUE(loaded);
    bool earned = false;
    Facade().ShowRewardedVideo([&](bool ok) {
        ++answers;
        earned = ok;
    });
    // Checked before any time is stepped: the entries are written when the show starts, whereas
    // the callback comes when the video ends.
    EXPECT_TRUE(h->Log().Contains("LogShowAdsSuccess"));
    EXPECT_TRUE(h->Log().Contains("LogWatchAdsGetRotate"));
    h->StepSeconds(0.3);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(earned);
}

// The same settings with a connectivity-test address.
std::string WithConnectionTest(const std::string& settings, const std::string& url) {
    // Dropping the first character removes the opening brace, so the new key becomes the first
    // member: {"a":1} turns into {"connectionTestUrl":"...","a":1}. The settings must therefore be
    // a non-empty object.
    return "{\"connectionTestUrl\":\"" + url + "\"," + settings.substr(1);
}

// An HTTP client whose probes stay unanswered; it counts them.
class SilentHttp final : public services::HttpClient {
public:
    void FetchText(const std::string&, services::MainThreadPoster, TextDone) override {}
    // The completion callback is dropped, which leaves the connectivity test's own time-out as the
    // only source of an answer.
    void Probe(const std::string&, services::MainThreadPoster, ProbeDone) override { ++probes; }
    int probes = 0;
};

// The test answers from the networks in use, or from the configured address through the HTTP
// client (file URLs too), once, and false when the client outlasts its time-out.
TEST_F(AdsTest, TheConnectivityTestAsksTheAdLayerInUse) {
    // Declared before the table that copies its address, and alive until the last case has run.
    const support::LoopbackServer page("ok");
    struct Case {
        const char* name;
        std::string url;
        bool online;
        bool silentHttp;
        bool expected;
    };
    const Case cases[] = {
        {"simulated, no address", "", true, false, true},
        {"simulated offline", "", false, false, false},
        {"address reachable", page.Url(), true, false, true},
        {"address unreachable", "http://127.0.0.1:1/", true, false, false},
        {"offline wins over an address", page.Url(), false, true, false},
        {"no answer within the time-out", "http://example.invalid/", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A borrowed view of the client that the service bundle owns; it stays null in the cases
        // that use the normal client.
        SilentHttp* silent = nullptr;
        Boot(WithConnectionTest(Settings("video", "video"), c.url), [&] {
            // Replaced before the scene starts, so the mediation layer meets this provider, online
            // or offline, from its first frame.
            services::Current().adNetworks =
                std::make_unique<services::SimulatedAdNetworkProvider>(c.online);
            if (c.silentHttp) {
                auto http = std::make_unique<SilentHttp>();
                silent = http.get();
                services::Current().http = std::move(http);
            }
        });
        int answers = 0;
        bool connected = !c.expected;
        Mediation().TestConnection([&](bool ok) {
            ++answers;
            connected = ok;
        });
        // When the client is silent and the networks are online, nothing can arrive in real time.
        // The polling loop is skipped and the simulated clock is moved to the time-out instead.
        const bool hangs = silent && c.online;
        for (int i = 0; i < 300 && answers == 0 && !hangs; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            h->Step();
        }
        if (hangs) {
            // Brackets the time-out: no answer after 9.9 s, one answer by 10.1 s.
            h->StepSeconds(9.9);
            EXPECT_EQ(answers, 0);
            h->StepSeconds(0.2);
        }
        if (silent) {
            // Offline, the ad layer answers by itself and the address is never probed, hence 0.
            // The hanging case must have sent its single probe before timing out.
            EXPECT_EQ(silent->probes, hangs ? 1 : 0);
        }
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(connected, c.expected);
        // Outlasts the time-out once more, so a timer left running after an early answer would
        // show up as a second one.
        h->StepSeconds(11);
        EXPECT_EQ(answers, 1);
    }
}

// Settings that cannot be parsed must leave a running scene with an empty list, and the
// availability queries must answer false rather than fail on it.
TEST_F(AdsTest, MissingBuiltInSettingsLeaveNoNetworks) {
    Boot("not json");
    EXPECT_TRUE(Mediation().allAdvertisers.empty());
    EXPECT_FALSE(Facade().IsRewardVideoAvailable());
    EXPECT_FALSE(Facade().IsInterstitialAvailable());
}

TEST(AdSettingsParse, RejectsBadShapes) {
    // In order: empty text, an array instead of an object, missing keys, a mediation mode of 2,
    // and an advertiser number of 10.
    const char* cases[] = {
        "",
        "[]",
        "{\"bannerMediation\":0}",
        "{\"bannerMediation\":2,\"interstitialMediation\":0,\"rewardedMediation\":0,"
        "\"advertisers\":[]}",
        "{\"bannerMediation\":0,\"interstitialMediation\":0,\"rewardedMediation\":0,"
        "\"advertisers\":[{\"advertiser\":10}]}",
    };
    for (const char* text : cases) EXPECT_FALSE(ParseAdOrder(text)) << text;
    // The smallest accepted form: three modes and an empty advertiser list, showing that the
    // refusals above are not caused by the empty list.
    EXPECT_TRUE(
        ParseAdOrder("{\"bannerMediation\":0,\"interstitialMediation\":1,"
                     "\"rewardedMediation\":0,\"advertisers\":[]}"));
    EXPECT_FALSE(ParseAdOrder(std::string(70 * 1024, ' ')));
    // Nesting is bounded before anything walks it.
    const std::string order =
        "{\"bannerMediation\":0,\"interstitialMediation\":1,\"rewardedMediation\":0,"
        "\"advertisers\":[],\"note\":";
    // The enclosing object counts as one level, so 63 brackets reach depth 64 and pass, while 64
    // brackets reach 65 and are refused.
    EXPECT_TRUE(ParseAdOrder(order + std::string(63, '[') + std::string(63, ']') + "}"));
    EXPECT_FALSE(ParseAdOrder(order + std::string(64, '[') + std::string(64, ']') + "}"));
}

}  // namespace
}  // namespace tenfold
