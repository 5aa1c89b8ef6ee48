// Remote configuration over the local hosted services: start-up order, defaults, values from
// the local file, truncation into 32-bit fields, failed fetches, the fetch outcome branches and
// the secondary settings component.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "online/firebase_remote_config_manager.h"
#include "online/remote_config_manager.h"
#include "services/desktop/local_services.h"
#include "services/services.h"
#include "tests/support/harness.h"

namespace tenfold {
namespace {

using Fields = std::array<std::int64_t, 28>;
using services::FetchFailureReason;
using services::LastFetchStatus;
using State = services::TaskResult::State;

// The record's 28 remote fields in key order.
Fields FieldsOf(const GameData& d) {
    // The order has to match FirebaseRemoteConfigManager::keys and kDefaults, because records are
    // compared position by position and IndexOf turns a key into a place in this array. Booleans
    // become 0 or 1.
    return {d.showAdsAfterMilliseconds,
            d.intervalBetweenBannerAds,
            d.intervalBetweenInterstitialAds,
            d.isHideAllAds,
            d.isHideBannerAds,
            d.isHideInterAds,
            d.isHideRewardAds,
            d.limitRequestRewardAds,
            d.target1,
            d.target2,
            d.target3,
            d.checkinDay1,
            d.checkinDay2,
            d.checkinDay3,
            d.checkinDay4,
            d.checkinDay5,
            d.checkinDay6,
            d.checkinDay7,
            d.checkinType,
            d.canMissingDay,
            d.keysAfterRatingCompleted,
            d.timeReviveCountDown,
            d.minTimeShowRevive,
            d.dailyRewardsKeys,
            d.keysToOpenChest,
            d.progressThreshold,
            d.watchAdsGetKeys,
            d.rotatesGetFromChest};
}

// The table's defaults, written out independently of the component's table.
const Fields kDefaults = {60000, 60000, 60000, 0,  0, 0, 0,  60000, 1,  1,  2,  1,    3,  5,
                          5,     10,    10,    15, 1, 1, 10, 5,     30, 20, 25, 1000, 10, 5};

// Gives the place of a key in the component's table, which is also its place in Fields. An unknown
// name marks the test as failed but does not stop it, and 0 is returned so that the caller still
// has a valid index.
std::size_t IndexOf(std::string_view key) {
    const auto& keys = FirebaseRemoteConfigManager::keys;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].name == key) return i;
    ADD_FAILURE() << "no key " << key;
    return 0;
}

// A record past the tutorial whose remote fields differ from every default.
GameData MarkedRecord() {
    GameData d;
    d.isTutorialDone = true;
    d.showAdsAfterMilliseconds = 11;
    d.intervalBetweenBannerAds = 12;
    d.intervalBetweenInterstitialAds = 13;
    d.isHideAllAds = d.isHideBannerAds = d.isHideInterAds = d.isHideRewardAds = true;
    d.limitRequestRewardAds = 18;
    d.target1 = d.target2 = d.target3 = 99;
    d.checkinDay1 = d.checkinDay2 = d.checkinDay3 = d.checkinDay4 = 99;
    d.checkinDay5 = d.checkinDay6 = d.checkinDay7 = 99;
    // Within their ranges, which a record read from the file is held to.
    d.checkinType = 2;
    // These still differ from their defaults: type 2 against 1, 6 missing days against 1, and a
    // countdown of 59 against 5. That is how the tests tell an applied default from a field nobody
    // touched.
    d.canMissingDay = 6;
    d.timeReviveCountDown = 59;
    d.keysAfterRatingCompleted = d.minTimeShowRevive = 99;
    d.dailyRewardsKeys = d.keysToOpenChest = d.progressThreshold = 99;
    d.watchAdsGetKeys = d.rotatesGetFromChest = 99;
    return d;
}

// Forwards to the local client, puts a marker line in the log for each call and can pretend
// another fetch outcome.
class ProbeRemoteConfig final : public services::RemoteConfig {
public:
    // Holds a plain reference, so the inner client has to outlive the probe.
    explicit ProbeRemoteConfig(services::RemoteConfig& inner) : _inner(inner) {}
    void SetDefaultsAsync(std::vector<services::RemoteConfigDefault> defaults,
                          Completion done) override {
        ++calls;
        platform::GetLog().Info("probe: defaults " + std::to_string(defaults.size()));
        _inner.SetDefaultsAsync(std::move(defaults), std::move(done));
    }
    void FetchAsync(std::int64_t cacheLifetimeMs, Completion done) override {
        ++calls;
        platform::GetLog().Info("probe: fetch " + std::to_string(cacheLifetimeMs));
        // The real fetch runs in full and only the state handed on is replaced, so the inner
        // client's values and info remain its own. fetchState is read on completion, not when the
        // fetch is requested. The lambda keeps this, so the probe must still exist by then.
        _inner.FetchAsync(cacheLifetimeMs, [this, done](services::TaskResult task) {
            if (fetchState) task.state = *fetchState;
            done(task);
        });
    }
    void ActivateAsync(ActivateCompletion done) override { _inner.ActivateAsync(std::move(done)); }
    // With info set, the component sees an invented fetch status; otherwise it sees the inner
    // client's.
    services::RemoteConfigInfo Info() const override { return info ? *info : _inner.Info(); }
    std::optional<std::int64_t> GetInt64(const std::string& key) const override {
        return _inner.GetInt64(key);
    }
    std::optional<bool> GetBool(const std::string& key) const override {
        return _inner.GetBool(key);
    }
    // Empty means the real outcome passes through.
    std::optional<State> fetchState;
    std::optional<services::RemoteConfigInfo> info;
    // Counts requests to set defaults and to fetch. Activation and reads of values are not
    // counted.
    int calls = 0;

private:
    services::RemoteConfig& _inner;
};

class ProbeServices final : public services::HostedServices {
public:
    explicit ProbeServices(std::unique_ptr<services::LocalServices> inner)
        : _inner(std::move(inner)), probe(_inner->GetRemoteConfig()) {}
    void CheckAndFixDependencies(std::function<void(services::DependencyStatus)> done) override {
        _inner->CheckAndFixDependencies(std::move(done));
    }
    void InitializeDefaultApp() override { _inner->InitializeDefaultApp(); }
    services::Analytics& GetAnalytics() override { return _inner->GetAnalytics(); }
    services::Messaging& GetMessaging() override { return _inner->GetMessaging(); }
    // Returning the probe here, not the inner client, is what puts the marker lines and the call
    // count in the path of the game's requests.
    services::RemoteConfig& GetRemoteConfig() override { return probe; }

private:
    // Must stay declared above probe. Members are initialised in declaration order, and probe's
    // initialiser calls GetRemoteConfig() through this pointer; declared the other way round, it
    // would use a pointer not yet set. It also makes probe the first to be destroyed, while the
    // client it refers to still exists.
    std::unique_ptr<services::LocalServices> _inner;

public:
    ProbeRemoteConfig probe;
};

// Public, so the file table can run one fresh fixture per case.
class RemoteConfigTest : public ::testing::Test {
public:
    // Call this before booting, so that the probe is in place when start-up looks for hosted
    // services. With enabled false the local services are there but report themselves unavailable.
    // The reference returned is good for as long as services::Current() holds these services.
    ProbeServices& Install(bool enabled) {
        services::LocalServicesSettings settings;
        settings.enabled = enabled;
        settings.dataDir = h.DataDir();
        settings.inboxPollMilliseconds = 0;
        engine::Engine* engine = &h.Engine();
        auto services = std::make_unique<ProbeServices>(std::make_unique<services::LocalServices>(
            settings, [engine](std::function<void()> task) { engine->Post(std::move(task)); }));
        // Taken before the move. Moving a unique_ptr leaves the object where it is, so the
        // reference stays valid.
        ProbeServices& ref = *services;
        services::Current().hosted = std::move(services);
        return ref;
    }
    void WriteFile(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next call. Binary mode keeps its bytes, and so its size, as given.
        std::ofstream(h.DataDir() / "remote_config.json", std::ios::binary) << text;
    }
    // Boots "Home" on a stored record and runs frames until the fetch has had its outcome.
    void BootAndSettle(const GameData& stored) {
        // The record is saved before the boot so that the game loads it as its own. A failed
        // ASSERT here leaves this helper, not the test that called it.
        ASSERT_TRUE(BinaryDataStream::Save(stored, GameManager::gameDataKey));
        ASSERT_TRUE(h.Boot("Home"));
        for (int i = 0; i < 500; ++i) {
            // Messaging and the fetch finish independently, so both must have reported before the
            // test goes on. A failed initialisation appears in both conditions because neither of
            // the two will follow it.
            const bool started = h.Log().Contains("RequestPermissionAsync completed") ||
                                 h.Log().Contains("Firebase Init Failed");
            const bool settled = h.Log().Contains("UpdateDataRemoteConfig") ||
                                 h.Log().Contains("Fetch failed") ||
                                 h.Log().Contains("Firebase Init Failed");
            if (started && settled) {
                // A few more frames let work set off by the last log line finish before the test
                // looks at the results.
                h.Step(3);
                return;
            }
            // Gives work on other threads real time to finish. With 500 rounds the wait lasts at
            // least a second before the helper gives up.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            h.Step();
        }
        FAIL() << "the start-up never settled";
    }
    // Finds the first line that begins with the text, or -1 when there is none. Matching the
    // beginning lets a caller leave out a part that varies, such as the fetch time.
    int LineIndex(std::string_view prefix) {
        const auto lines = h.Log().Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.starts_with(prefix)) return static_cast<int>(i);
        return -1;
    }
    // Looks at error lines only and matches anywhere in them, so a message logged at another level
    // does not count.
    bool ErrorContains(std::string_view text) {
        for (const auto& line : h.Log().Lines())
            if (line.error && line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Reads back what is stored, not the record in memory. If nothing can be read the result is
    // all zeros, which equals neither the defaults nor the marked record, so a comparison fails
    // plainly.
    static Fields Saved() {
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        return stored ? FieldsOf(*stored) : Fields{};
    }

    support::Harness h{content::RegisterScenes};
};

TEST_F(RemoteConfigTest, StartUpOrderAndDefaultsApplied) {
    ProbeServices& services = Install(true);
    BootAndSettle(MarkedRecord());
    const char* order[] = {"Firebase is ready for use.",
                           "Firebase Init Succes",
                           "probe: defaults 28",
                           "Firebase Messaging Initialized",
                           "RemoteConfig configured and ready!",
                           "Start Fetch data...",
                           "Fetching data...",
                           "probe: fetch 0",
                           "Fetch completed successfully!",
                           "Remote data loaded and ready (last fetch time ",
                           "UpdateDataRemoteConfig"};
    // Each line must come strictly after the one before it. A missing line gives -1, which fails
    // its own check and then becomes the new starting point, so the lines after it are not blamed
    // as well.
    int previous = -1;
    for (const char* text : order) {
        const int at = LineIndex(text);
        EXPECT_GT(at, previous) << text;
        previous = at;
    }
    // One request to set the defaults and one to fetch.
    EXPECT_EQ(services.probe.calls, 2);
    // No file: a successful fetch that defines nothing, so the registered defaults land.
    EXPECT_EQ(FieldsOf(GameManager::CurrentGameData()), kDefaults);
    // The values must reach the stored record too, not just the one in memory.
    EXPECT_EQ(Saved(), kDefaults);
}

// Each file against a marked record: the fields it changes, or none when the fetch fails.
TEST(RemoteConfigFile, ValuesChangeExactlyTheirFields) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::pair<const char*, std::int64_t>> changes;  // over the defaults
        bool applied;
        std::vector<std::string> errors;
    };
    // Valid JSON padded with 71680 spaces, over the limit of 65536 bytes, so its size is the one
    // reason to refuse it.
    const std::string big = "{\"Target1_x\": 3" + std::string(70 * 1024, ' ') + "}";
    // 4294967301 is 2^32 + 5: the banner interval holds it whole, while a 32-bit field cut to its
    // low bits would show 5. -4294967295 cut the same way would give 1, which is also Target2_x's
    // default, so there the error line is what proves the value was refused. Unknown_Key must
    // change nothing. Further down, 2147483648 and -2147483649 are the first values past either
    // end of a signed 32-bit field.
    const Case cases[] = {
        {"values",
         R"({"Watch_Ads_Get_Keys": 4294967301, "Interval_Between_Banner_Ads": 4294967301,
             "Target2_x": -4294967295, "Is_Hide_All_Ads": true, "Checkin_Day3": 8,
             "Limit_Request_Reward_Ads": 250, "Unknown_Key": 7})",
         // Beyond a 32-bit field's range: the default stays.
         {{"Interval_Between_Banner_Ads", 4294967301},
          {"Is_Hide_All_Ads", 1},
          {"Checkin_Day3", 8},
          {"Limit_Request_Reward_Ads", 250}},
         true,
         {"\"Watch_Ads_Get_Keys\" = 4294967301 is out of range; using 10",
          "\"Target2_x\" = -4294967295 is out of range; using 1"}},
        // A slip outside a key's sound range takes the key's default, never the nearest end;
        // the ends themselves are sound.
        {"out of range",
         R"({"Daily_Rewards_Keys": -10, "Watch_Ads_Get_Keys": -10, "Checkin_Day5": -5,
             "Keys_After_Rating_Completed": -1, "Checkin_Type": 3, "Keys_To_Open_Chest": 0,
             "Rotates_Get_From_Chest": -5, "Progress_Threshold": 0, "Target1_x": 1000000,
             "Limit_Request_Reward_Ads": -60000, "Time_Revive_Countdown": -1,
             "Checkin_Day6": 10000, "Target2_x": 0, "Min_Time_Show_Revive": 3600})",
         {{"Checkin_Day6", 10000}, {"Target2_x", 0}, {"Min_Time_Show_Revive", 3600}},
         true,
         {"\"Daily_Rewards_Keys\" = -10 is out of range; using 20",
          "\"Watch_Ads_Get_Keys\" = -10 is out of range; using 10",
          "\"Checkin_Day5\" = -5 is out of range; using 10",
          "\"Keys_After_Rating_Completed\" = -1 is out of range; using 10",
          "\"Checkin_Type\" = 3 is out of range; using 1",
          "\"Keys_To_Open_Chest\" = 0 is out of range; using 25",
          "\"Rotates_Get_From_Chest\" = -5 is out of range; using 5",
          "\"Progress_Threshold\" = 0 is out of range; using 1000",
          "\"Target1_x\" = 1000000 is out of range; using 1",
          "\"Limit_Request_Reward_Ads\" = -60000 is out of range; using 60000",
          "\"Time_Revive_Countdown\" = -1 is out of range; using 5"}},
        // Just beyond the 32 bits: the default, never the low bits.
        {"out of the 32-bit range",
         R"({"Checkin_Day1": 2147483648, "Checkin_Day2": -2147483649})",
         {},
         true,
         {"\"Checkin_Day1\" = 2147483648 is out of range; using 1",
          "\"Checkin_Day2\" = -2147483649 is out of range; using 3"}},
        {"wrong types keep the default",
         R"({"Checkin_Day1": "7", "Is_Hide_Inter_Ads": 1, "Target3_x": 2.5,
             "Progress_Threshold": 18446744073709551615, "Checkin_Day2": 4})",
         {{"Checkin_Day2", 4}},
         true,
         {"\"Checkin_Day1\" is not an integer", "\"Is_Hide_Inter_Ads\" is not a boolean",
          "\"Target3_x\" is not an integer", "\"Progress_Threshold\" is out of the 64-bit range"}},
        {"malformed", "{\"Target1_x\": ", {}, false, {"remote_config.json is malformed"}},
        {"not an object", "[1, 2]", {}, false, {"remote_config.json is malformed"}},
        {"too large", big, {}, false, {"remote_config.json is larger than 64 KB"}},
        {"too deep",
         std::string(100, '[') + std::string(100, ']'),
         {},
         false,
         {"remote_config.json is malformed: nested deeper than 64 levels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty TestBody makes the fixture a concrete class, so the loop can create one
        // itself. Each case gets a harness of its own, and no log line, file or record carries
        // over from the case before.
        struct Run : RemoteConfigTest {
            void TestBody() override {}
        } run;
        run.Install(true);
        // The file has to be there before the boot, because start-up performs the one fetch of
        // this run.
        run.WriteFile(c.file);
        run.BootAndSettle(MarkedRecord());
        // An applied fetch sets every remote field, so the expectation starts from the defaults
        // and not from the marked record. In the first case Checkin_Day3 then goes from its
        // default 5 to 8. A failed fetch leaves the marked record whole.
        Fields expected = c.applied ? kDefaults : FieldsOf(MarkedRecord());
        for (const auto& [key, value] : c.changes) expected[IndexOf(key)] = value;
        EXPECT_EQ(FieldsOf(GameManager::CurrentGameData()), expected);
        EXPECT_EQ(RemoteConfigTest::Saved(), expected);
        for (const auto& error : c.errors) EXPECT_TRUE(run.ErrorContains(error)) << error;
        if (!c.applied) {
            // A file that can't be used fails the fetch as a whole: both failure lines appear and
            // the step that applies values is never reached.
            EXPECT_NE(run.LineIndex("Fetch encountered an error."), -1);
            EXPECT_NE(run.LineIndex("Fetch failed for unknown reason"), -1);
            EXPECT_EQ(run.LineIndex("UpdateDataRemoteConfig"), -1);
        }
    }
}

TEST_F(RemoteConfigTest, ServicesUnavailableFetchNothing) {
    ProbeServices& services = Install(false);
    // A usable file whose 3 would show up against the record's 99 if anything were fetched.
    WriteFile(R"({"Target1_x": 3})");
    BootAndSettle(MarkedRecord());
    h.Step(10);
    EXPECT_NE(LineIndex("Firebase Init Failed"), -1);
    ASSERT_NE(FirebaseRemoteConfigManager::instance, nullptr);
    // Called by hand, after start-up has already given up, these two must still not reach the
    // client. The checks below expect no probe calls and no line from beyond the start of the
    // fetch.
    FirebaseRemoteConfigManager::instance->InitializeFirebaseRemoteConfig();
    FirebaseRemoteConfigManager::instance->FetchFireBase();  // only its first line
    h.Step(3);
    EXPECT_EQ(services.probe.calls, 0);
    EXPECT_NE(LineIndex("Start Fetch data..."), -1);
    EXPECT_EQ(LineIndex("Fetching data..."), -1);
    EXPECT_EQ(LineIndex("RemoteConfig configured and ready!"), -1);
    EXPECT_EQ(FieldsOf(GameManager::CurrentGameData()), FieldsOf(MarkedRecord()));
}

// The fetch outcome and the client's last status decide the lines and whether values apply.
TEST_F(RemoteConfigTest, FetchCompleteBranches) {
    ProbeServices& services = Install(true);
    BootAndSettle(MarkedRecord());
    ASSERT_NE(FirebaseRemoteConfigManager::instance, nullptr);
    // state is how the fetch task ended, info is what the client reports about its last fetch,
    // lines is the complete log expected, and applied says whether the record takes the remote
    // values.
    struct Case {
        State state;
        services::RemoteConfigInfo info;
        std::vector<std::string> lines;
        bool applied;
    };
    const std::int64_t t = 1700000000000;  // 2023-11-14T22:13:20Z
    // The task's state picks the first line; the client's status decides the rest. A faulted task
    // with status Success therefore still applies the values, and a completed one with status
    // Pending does not. A failure whose reason is Invalid adds no second line. The time t stands
    // third in info as the end of throttling and fourth as the time of the last fetch.
    const Case cases[] = {
        {State::Completed,
         {LastFetchStatus::Success, FetchFailureReason::Invalid, 0, t},
         {"Fetch completed successfully!",
          "Remote data loaded and ready (last fetch time 2023-11-14T22:13:20.000Z).",
          "UpdateDataRemoteConfig"},
         true},
        {State::Faulted,
         {LastFetchStatus::Success, FetchFailureReason::Invalid, 0, t},
         {"Fetch encountered an error.",
          "Remote data loaded and ready (last fetch time 2023-11-14T22:13:20.000Z).",
          "UpdateDataRemoteConfig"},
         true},
        {State::Canceled,
         {LastFetchStatus::Failure, FetchFailureReason::Throttled, t, 0},
         {"Fetch canceled.", "Fetch throttled until 2023-11-14T22:13:20.000Z"},
         false},
        {State::Faulted,
         {LastFetchStatus::Failure, FetchFailureReason::Error, 0, 0},
         {"Fetch encountered an error.", "Fetch failed for unknown reason"},
         false},
        {State::Faulted,
         {LastFetchStatus::Failure, FetchFailureReason::Invalid, 0, 0},
         {"Fetch encountered an error."},
         false},
        {State::Completed,
         {LastFetchStatus::Pending, FetchFailureReason::Invalid, 0, 0},
         {"Fetch completed successfully!", "Latest Fetch call still pending."},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // Put back for every case, because an applied one leaves the defaults in the record.
        GameManager::SetCurrentGameData(MarkedRecord());
        services.probe.info = c.info;
        // Discards what has been logged so far, so the comparison below sees the lines of this
        // case alone.
        h.Log().TakeNew();
        services::TaskResult task;
        task.state = c.state;
        // Called directly with an invented task, so no new fetch runs and the client's values are
        // those from start-up. No file was written, which is why an applied case ends at the
        // defaults.
        FirebaseRemoteConfigManager::instance->FetchComplete(task);
        h.Step(3);
        std::vector<std::string> texts;
        for (const auto& line : h.Log().TakeNew()) texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(FieldsOf(GameManager::CurrentGameData()),
                  c.applied ? kDefaults : FieldsOf(MarkedRecord()));
    }
}

TEST_F(RemoteConfigTest, ASecondComponentDestroysItsObject) {
    Install(true);
    BootAndSettle(MarkedRecord());
    FirebaseRemoteConfigManager* first = FirebaseRemoteConfigManager::instance;
    ASSERT_NE(first, nullptr);
    // One frame after it is added, the second component must have removed its whole node, and
    // instance must still point to the first.
    h.Get("Firebase").AddChild("Second").AddComponent<FirebaseRemoteConfigManager>();
    h.Step();
    EXPECT_EQ(h.Find("Firebase/Second"), nullptr);
    EXPECT_EQ(FirebaseRemoteConfigManager::instance, first);
}

// The secondary component logs where the settings came from; inactive, it requests nothing.
TEST_F(RemoteConfigTest, SecondarySettingsOnlyLog) {
    ProbeServices& services = Install(true);
    BootAndSettle(MarkedRecord());
    engine::Node& node = h.Get("Firebase").AddChild("Settings");
    node.AddComponent<RemoteConfigManager>();
    struct Case {
        std::optional<State> fetch;
        std::string line;
    };
    // The order matters. The same faulted outcome is reported as default values before this
    // component has seen a successful fetch, and as cached values after the second case has given
    // it one.
    const Case cases[] = {
        {State::Faulted,
         "Default values will be returned. No settings loaded this session; using default values"},
        {std::nullopt, "Remote Values changed. New settings loaded this session"},
        {State::Faulted,
         "Cached values loaded. No settings loaded this session; using cached values from a "
         "previous session."},
    };
    const Fields before = FieldsOf(GameManager::CurrentGameData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Left empty in the second case, so the local client's real, successful outcome gets
        // through.
        services.probe.fetchState = c.fetch;
        h.Log().TakeNew();
        // The component starts its fetch on this event, so raising it again stands in for another
        // load of the game data.
        GameEvents::OnGameDataLoaded.Raise();
        h.Step(2);
        std::vector<std::string> texts;
        // Other components of the scene hear the announcement too; keep this one's lines.
        for (const auto& line : h.Log().TakeNew())
            if (line.text == "Fetched Remote Config" ||
                line.text.find("settings loaded this session") != std::string::npos)
                texts.push_back(line.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"Fetched Remote Config", c.line}));
    }
    // Three rounds of fetching have left the game's record as it was: this component reports on
    // settings and does not apply them.
    EXPECT_EQ(FieldsOf(GameManager::CurrentGameData()), before);
    node.SetActive(false);
    // The probe has been counting since start-up, so the check compares with the count at this
    // point instead of with zero.
    const int calls = services.probe.calls;
    GameEvents::OnGameDataLoaded.Raise();
    h.Step(2);
    EXPECT_EQ(services.probe.calls, calls);
}

// The local client's cache lifetime: zero reads the file each time, a long one keeps the last.
TEST(LocalRemoteConfig, CacheLifetime) {
    support::Harness h;
    services::LocalRemoteConfig client(h.DataDir(), true, nullptr);
    client.SetDefaultsAsync({{"Target1_x", std::int64_t{1}}}, [](const services::TaskResult&) {});
    // Rewrites the file, fetches, activates and reads the value back in one go. There is no
    // waiting between the steps because this client has finished each request by the time the call
    // returns.
    const auto fetchValue = [&](std::int64_t value, std::int64_t lifetime) {
        std::ofstream(client.FilePath()) << "{\"Target1_x\": " << value << "}";
        client.FetchAsync(lifetime, [](const services::TaskResult&) {});
        client.ActivateAsync([](const services::TaskResult&, bool) {});
        return client.GetInt64("Target1_x");
    };
    EXPECT_EQ(client.GetInt64("Target1_x"), 1);  // the default before any fetch
    EXPECT_EQ(fetchValue(3, 0), 3);
    EXPECT_EQ(fetchValue(4, 0), 4);
    // The lifetime is in milliseconds, so this is one hour. The file already says 5, but the fetch
    // of 4 a moment ago is still fresh enough.
    EXPECT_EQ(fetchValue(5, 3600 * 1000), 4);  // served from the last fetch
    // Reading an integer as a boolean gives no value instead of a converted one, and so does a key
    // that was never defined. A caller can tell both from a real false or 0.
    EXPECT_EQ(client.GetBool("Target1_x"), std::nullopt);
    EXPECT_EQ(client.GetInt64("Missing"), std::nullopt);
}

}  // namespace
}  // namespace tenfold
