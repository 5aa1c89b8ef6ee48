// Service start-up, analytics and push messages over the local hosted services.

#include "services/services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "content/scenes/register_scenes.h"
#include "online/fcm_manager.h"
#include "online/fire_base_init.h"
#include "online/firebase_event.h"
#include "online/tracking_manager.h"
#include "services/desktop/local_services.h"
#include "tests/support/harness.h"

namespace tenfold {
namespace {

// Forwards to the local services and remembers whether collection was switched on.
class RecordingServices final : public services::HostedServices, private services::Analytics {
public:
    // The wrapper becomes the sole owner of the local services, so what Inner() returns is valid
    // only while this object lives.
    explicit RecordingServices(std::unique_ptr<services::LocalServices> inner)
        : _inner(std::move(inner)) {}
    // The check goes through untouched, so its answer, such as UnavailableDisabled when the
    // setting is off, comes from the local services and not from this class.
    void CheckAndFixDependencies(std::function<void(services::DependencyStatus)> done) override {
        _inner->CheckAndFixDependencies(std::move(done));
    }
    void InitializeDefaultApp() override { _inner->InitializeDefaultApp(); }
    // Hands out this object instead of the inner analytics, which is what lets LogEvent below see
    // the events first. The private base converts here because the conversion happens inside the
    // class.
    services::Analytics& GetAnalytics() override { return *this; }
    // Messaging is not recorded, so callers talk to the inner object directly.
    services::Messaging& GetMessaging() override { return _inner->GetMessaging(); }
    services::LocalServices& Inner() { return *_inner; }
    // Starts false, so a true value in a test proves that SetCollectionEnabled(true) was called.
    bool collectionEnabled = false;
    // Counts events on arrival, before the inner services decide what to do with them. Zero
    // therefore means that the tracking code handed over nothing, which is a stronger result than
    // an empty analytics file.
    int sent = 0;

private:
    // Notes the value and still passes it on, since the inner analytics need the same switch to
    // behave as they do without the wrapper.
    void SetCollectionEnabled(bool enabled) override {
        collectionEnabled = enabled;
        _inner->GetAnalytics().SetCollectionEnabled(enabled);
    }
    void LogEvent(const std::string& name,
                  const std::vector<services::AnalyticsParameter>& parameters) override {
        ++sent;
        _inner->GetAnalytics().LogEvent(name, parameters);
    }
    std::unique_ptr<services::LocalServices> _inner;
};

// A test calls Install before it boots, because Install replaces services::Current().hosted and
// the start-up must find the recording wrapper there. The wait then steps frames until the
// start-up has logged its outcome, and the test reads the log, the wrapper's fields and the
// analytics file.
class Services : public ::testing::Test {
protected:
    // Local services on the harness's data folder, completing on the engine's main-thread queue
    // as the app wires them; the inbox is only read when asked.
    RecordingServices& Install(bool enabled) {
        services::LocalServicesSettings settings;
        settings.enabled = enabled;
        settings.dataDir = h.DataDir();
        settings.inboxPollMilliseconds = 0;
        // The lambda below keeps this bare pointer, so a task may be posted only while the harness
        // and its engine are alive.
        engine::Engine* engine = &h.Engine();
        auto local = std::make_unique<services::LocalServices>(
            settings, [engine](std::function<void()> task) { engine->Post(std::move(task)); });
        auto recording = std::make_unique<RecordingServices>(std::move(local));
        // Taken before the move, which leaves the unique_ptr empty. The object itself stays where
        // it is, so the reference holds until something else is installed as hosted.
        RecordingServices& ref = *recording;
        services::Current().hosted = std::move(recording);
        return ref;
    }
    // A failed ASSERT here returns from this helper only and the test body goes on, which is why
    // several tests assert firebaseReady again afterwards.
    void BootAndWait() {
        ASSERT_TRUE(h.Boot("Home"));
        WaitForStartUp();
    }
    void WaitForStartUp() {
        // Either outcome ends the wait: the permission request is the last step expected on the
        // ready path, and the failure line closes the other. The sleep gives background work time,
        // and Step() runs the completions queued on the engine. 500 rounds of 2 ms allow at least
        // one second.
        for (int i = 0; i < 500; ++i) {
            if (h.Log().Contains("RequestPermissionAsync") ||
                h.Log().Contains("Firebase Init Failed"))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            h.Step();
        }
        FAIL() << "the start-up never answered";
    }
    // Reads the whole file afresh at each call, one JSON object per line. A file that does not
    // exist gives an empty list, since getline fails at once; a broken line makes parse throw and
    // so fails the test.
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(h.DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // Index of the first plain line equal to the text, or -1.
    int LineIndex(const std::string& text) {
        // Compares whole texts, unlike the Contains checks above, so "Firebase Init" alone would
        // not match "Firebase Init Succes".
        const auto lines = h.Log().Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& line : h.Log().Lines()) texts.push_back(line.text);
        return texts;
    }

    // Built anew for each test, because gtest creates a fresh fixture object every time; the log
    // and the data folder are reached through it.
    support::Harness h{content::RegisterScenes};
};

TEST_F(Services, ReadyPathStartsMessagingInOrder) {
    RecordingServices& services = Install(true);
    std::vector<std::string> order;
    // The hook outlives this test but captures a local by reference, so it has to be cleared
    // before the test ends. A failed assertion inside BootAndWait does not skip the clearing, as
    // it leaves only that helper.
    FirebaseEvent::InitializeRemoteConfig = [&] { order.push_back("remote config"); };
    BootAndWait();
    FirebaseEvent::InitializeRemoteConfig = nullptr;
    EXPECT_TRUE(FireBaseInit::firebaseReady);
    EXPECT_TRUE(services.collectionEnabled);
    // Comparing with a list of one entry also proves that the hook ran once and not twice.
    EXPECT_EQ(order, std::vector<std::string>{"remote config"});
    const std::vector<std::string> expected = {
        "Firebase is ready for use.", "Firebase Init Succes", "Firebase Messaging Initialized",
        "SubscribeAsync completed", "RequestPermissionAsync completed"};
    // Starting at -1 lets one comparison check both presence and order: a missing line has index
    // -1, which is never greater than the previous index, and a line logged too early has a
    // smaller one.
    int previous = -1;
    for (const auto& text : expected) {
        const int at = LineIndex(text);
        EXPECT_GT(at, previous) << text;
        previous = at;
    }
    EXPECT_EQ(LineIndex("Firebase Init Failed"), -1);
    // The token line is checked for presence alone, so its place among the other lines is left
    // open.
    EXPECT_NE(LineIndex("Received Registration Token"), -1);

    // A later scene keeps the one start-up object: no second check.
    ASSERT_TRUE(h.Engine().LoadScene("Game"));
    h.Step(3);
    ASSERT_NE(h.Find("Firebase"), nullptr);
    // Counts over the whole log since the boot, so a second check started by the Game scene would
    // make this 2.
    int ready = 0;
    for (const auto& t : Texts()) ready += t == "Firebase is ready for use." ? 1 : 0;
    EXPECT_EQ(ready, 1);
}

// Services switched off, by the setting or by the environment: the failure is logged,
// collection is still switched on, nothing else starts and analytics send nothing.
TEST_F(Services, UnavailablePathLeavesEverythingIdle) {
    RecordingServices& services = Install(false);
    bool remoteConfigStarted = false;
    FirebaseEvent::InitializeRemoteConfig = [&] { remoteConfigStarted = true; };
    BootAndWait();
    FirebaseEvent::InitializeRemoteConfig = nullptr;
    EXPECT_FALSE(FireBaseInit::firebaseReady);
    EXPECT_TRUE(services.collectionEnabled);
    EXPECT_FALSE(remoteConfigStarted);
    EXPECT_NE(LineIndex("Firebase Init Failed"), -1);
    bool errorLogged = false;
    // The text alone is not enough: the same line must also carry the error flag.
    for (const auto& line : h.Log().Lines())
        errorLogged |=
            line.error &&
            line.text == "Could not resolve all Firebase dependencies: UnavailableDisabled";
    EXPECT_TRUE(errorLogged);
    EXPECT_EQ(LineIndex("Firebase Messaging Initialized"), -1);
    FCMManager::instance->InitializeFCM();  // not ready: does nothing
    EXPECT_EQ(LineIndex("Firebase Messaging Initialized"), -1);

    // Both operations still write their debug lines when the services are unavailable, but no
    // event reaches the wrapper.
    TrackingManager::LogGameOver();
    TrackingManager::LogLevel(3);
    EXPECT_NE(LineIndex("LogGameOver"), -1);
    EXPECT_NE(LineIndex("LogLevel"), -1);
    EXPECT_EQ(services.sent, 0);
    EXPECT_FALSE(std::filesystem::exists(h.DataDir() / "analytics.jsonl"));
    // The fresh record's level 1 waited for the check; it is dropped with one line, and
    // nothing raised later waits.
    int dropLines = 0;
    // Matching only the start of the line counts drop lines whatever number they give, so a second
    // one for the two calls above would show. The full text below then fixes the number at 1, the
    // event raised at boot.
    for (const auto& t : Texts()) dropLines += t.starts_with("Analytics: the services") ? 1 : 0;
    EXPECT_EQ(dropLines, 1);
    EXPECT_NE(LineIndex("Analytics: the services are unavailable; 1 waiting events dropped"), -1);
    EXPECT_EQ(TrackingManager::WaitingEvents(), 0u);
}

// The first level of a new record and whatever else comes before the check has answered wait
// for it, at most a bounded number, and go out in the order they were raised.
TEST_F(Services, EventsRaisedBeforeTheServicesAreReadyGoOutInOrder) {
    RecordingServices& services = Install(true);
    ASSERT_TRUE(h.Boot("Home"));  // a fresh record: LogLevel(1) at the end of this frame
    // Guards the premise of the test: the check has not answered yet. No frame is stepped until
    // WaitForStartUp, so the events below are raised while it is still open.
    ASSERT_FALSE(FireBaseInit::firebaseReady);
    TrackingManager::LogGameOver();
    TrackingManager::LogLevel(3);
    // Three events are already waiting, hence the start at 3. The loop raises the total to
    // kMaxWaitingEvents + 5, so the last five ad requests find the queue full and are turned away,
    // while the oldest events keep their places.
    for (std::size_t i = 3; i < TrackingManager::kMaxWaitingEvents + 5; ++i)
        TrackingManager::LogRequestAds();
    EXPECT_EQ(services.sent, 0);
    EXPECT_EQ(TrackingManager::WaitingEvents(), TrackingManager::kMaxWaitingEvents);
    WaitForStartUp();
    ASSERT_TRUE(FireBaseInit::firebaseReady);
    const auto events = Events();
    // As many events as could wait are written, which shows that sending loses none and adds none.
    ASSERT_EQ(events.size(), TrackingManager::kMaxWaitingEvents);
    EXPECT_EQ(events[0]["name"], "Level_1");
    EXPECT_EQ(events[1]["name"], "number_of_game_over");
    EXPECT_EQ(events[2]["name"], "Level_3");
    EXPECT_EQ(events.back()["name"], "number_of_request_ads");
    EXPECT_EQ(TrackingManager::WaitingEvents(), 0u);
    // Once ready, events go out at once.
    TrackingManager::LogLevel(4);
    // The file is read with no frame stepped in between, so the event must have been written
    // during the call itself.
    EXPECT_EQ(Events().back()["name"], "Level_4");
}

// Uses no fixture because the variable must be set before the harness is built. The inner block
// destroys the harness before the variable is removed, so later tests start without the switch.
TEST(ServicesEnvironment, SwitchedOffByTheEnvironment) {
    ::setenv("TENFOLD_SERVICES", "off", 1);
    {
        support::Harness h(content::RegisterScenes);  // its default services read the switch
        ASSERT_TRUE(h.Boot("Home"));
        // "Firebase Init" begins both the success and the failure line, so the loop stops at
        // whichever comes; the check after it tells them apart.
        for (int i = 0; i < 500 && !h.Log().Contains("Firebase Init"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            h.Step();
        }
        EXPECT_TRUE(h.Log().Contains("Firebase Init Failed"));
        EXPECT_FALSE(FireBaseInit::firebaseReady);
    }
    ::unsetenv("TENFOLD_SERVICES");
}

// The harness wires the services to its engine as the app does: a completion never runs inside
// the call that asked for it nor on a worker, but on the main thread at a later frame.
TEST(ServicesDelivery, CompletionsArriveOnTheMainThreadInALaterFrame) {
    support::Harness h;
    h.Step();
    const std::uint64_t asked = h.Engine().FrameCount();
    // Zero means "not arrived yet" and keeps the loop below running, so the callback has to see a
    // frame count above zero.
    std::uint64_t arrived = 0;
    bool inFrame = false;
    std::thread::id ranOn;
    services::GetHosted().GetMessaging().SubscribeAsync("news", [&](const services::TaskResult&) {
        arrived = h.Engine().FrameCount();
        inFrame = h.Engine().InFrame();
        ranOn = std::this_thread::get_id();
    });
    // Checked right after the request and before a further step: a completion run inside the call
    // would already have set a frame number.
    EXPECT_EQ(arrived, 0u);
    for (int i = 0; i < 500 && arrived == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        h.Step();
    }
    // Strictly greater, because an equal count would mean that the completion ran before another
    // frame began.
    EXPECT_GT(arrived, asked);
    EXPECT_TRUE(inFrame);
    // The test's own thread is the one that calls Step(), so it stands for the main thread here.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Every operation: its debug line, then exactly its event and parameters.
TEST_F(Services, TrackingEventNames) {
    Install(true);
    BootAndWait();
    ASSERT_TRUE(FireBaseInit::firebaseReady);
    struct Case {
        const char* operation;
        std::function<void()> call;
        // Listed in the order they are written. The list may hold several events or none, as the
        // two LogBadReasonRating cases show.
        std::vector<nlohmann::json> events;  // {name, parameters}
    };
    using J = nlohmann::json;
    // An explicit empty object is needed, since a default json value is null and would not equal
    // the {} of an event without parameters.
    const J none = J::object();
    const Case cases[] = {
        {"LogGameOver",
         TrackingManager::LogGameOver,
         {{{"name", "number_of_game_over"}, {"parameters", none}}}},
        {"LogWatchAdsGetRotate",
         TrackingManager::LogWatchAdsGetRotate,
         {{{"name", "number_of_watch_ads_to_get_rotate"}, {"parameters", none}}}},
        {"LogClickRanking",
         TrackingManager::LogClickRanking,
         {{{"name", "number_of_click_ranking"}, {"parameters", none}}}},
        {"LogLevel",
         [] { TrackingManager::LogLevel(12); },
         {{{"name", "Level_12"}, {"parameters", none}}}},
        {"LogHighestLevel",
         [] { TrackingManager::LogHighestLevel(7); },
         {{{"name", "highest_level"}, {"parameters", {{"highest_level_value", 7}}}}}},
        {"LogAchievedNewBest",
         TrackingManager::LogAchievedNewBest,
         {{{"name", "number_of_achieved_new_best"}, {"parameters", none}}}},
        {"LogTimeInGameScene",
         [] { TrackingManager::LogTimeInGameScene(12.5f); },
         {{{"name", "time_in_game_scene"}, {"parameters", {{"time_in_game_scene_value", 12.5}}}}}},
        {"LogRequestAds",
         TrackingManager::LogRequestAds,
         {{{"name", "number_of_request_ads"}, {"parameters", none}}}},
        {"LogShowAdsSuccess",
         TrackingManager::LogShowAdsSuccess,
         {{{"name", "number_of_show_ads_success"}, {"parameters", none}}}},
        {"LogBadReasonRating",
         [] {
             // Each reason becomes an event of its own, so two reasons give two lines in the file,
             // in the order given.
             TrackingManager::LogBadReasonRating(
                 {TrackingManager::RATING_BAD_EXPERIENCE, TrackingManager::RATING_TOO_MANY_BUGS});
         },
         {{{"name", "bad_reason_rating_rating_bad_experience"}, {"parameters", none}},
          {{"name", "bad_reason_rating_rating_too_many_bugs"}, {"parameters", none}}}},
        {"LogBadReasonRating", [] { TrackingManager::LogBadReasonRating({}); }, {}},
        {"LogClickRevive",
         TrackingManager::LogClickRevive,
         {{{"name", "number_of_click_revive"}, {"parameters", none}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // The file keeps growing, with the boot's Level_1 and the events of earlier cases in it,
        // so each case looks only at what lies past this count.
        const std::size_t before = Events().size();
        // The result is thrown away on purpose: it empties the list of new lines, so front() below
        // is the first line of this call.
        h.Log().TakeNew();
        c.call();
        const auto lines = h.Log().TakeNew();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text, c.operation);
        auto events = Events();
        // An exact total also catches surplus events. For the empty rating list it demands that
        // the file has not grown, although the debug line is still expected.
        ASSERT_EQ(events.size(), before + c.events.size());
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            // A copy, so the time stamp can be removed once its presence is checked; its value
            // differs from run to run. The rest is compared whole, and 12.5 survives the change
            // from float to double exactly.
            J got = events[before + i];
            EXPECT_TRUE(got.contains("utc"));
            got.erase("utc");
            EXPECT_EQ(got, c.events[i]);
        }
    }
}

// Messages from the inbox are logged field by field; a malformed file is logged and skipped;
// the registration token is written nowhere.
TEST_F(Services, PushMessagesAreLoggedAndTheTokenIsNot) {
    RecordingServices& services = Install(true);
    BootAndWait();
    ASSERT_TRUE(FireBaseInit::firebaseReady);
    const auto inbox = services.Inner().InboxPath();
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before PollInbox reads it.
    std::ofstream(inbox / "1.json")
        << R"({"notification":{"title":"Hi","body":"Play","android":{"channel_id":"news"}},)"
           R"("from":"/topics/blockpuzzle","link":"https://example.org/x"})";
    std::ofstream(inbox / "2.json") << R"({"data":{"gift":"keys","amount":"5"}})";
    std::ofstream(inbox / "3.json") << "{not json";
    h.Log().TakeNew();
    // The result counts the messages delivered, so the malformed third file is not in it.
    EXPECT_EQ(services.Inner().PollInbox(), 2);
    std::vector<std::string> texts;
    // Error lines are left out because the one for 3.json is checked by itself below.
    for (const auto& line : h.Log().TakeNew())
        if (!line.error) texts.push_back(line.text);
    // The data keys come out sorted, amount before gift, although the file names gift first.
    const std::vector<std::string> expected = {"Received a new message",
                                               "title: Hi",
                                               "body: Play",
                                               "android channel_id: news",
                                               "from: /topics/blockpuzzle",
                                               "link: https://example.org/x",
                                               "Received a new message",
                                               "data:",
                                               "  amount: 5",
                                               "  gift: keys"};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(h.Log().Contains("3.json skipped"));
    // A message that was delivered is removed from the inbox, so a later poll does not deliver it
    // again.
    EXPECT_FALSE(std::filesystem::exists(inbox / "1.json"));

    // The local client's token must not appear in the log nor in any file of the data folder.
    const std::string token = "local-device-token";
    EXPECT_FALSE(h.Log().Contains(token));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(h.DataDir())) {
        // The recursive walk also yields folders, which have no content to search.
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(content.find(token), std::string::npos) << entry.path();
    }
}

// Passes hand-made results straight to the static function, so no scene is booted; the harness is
// there for its log.
TEST(FCMManagerTask, LogTaskCompletionReportsEachOutcome) {
    support::Harness h;
    using State = services::TaskResult::State;
    struct Case {
        State state;
        std::vector<services::TaskResult::Error> errors;
        bool answer;
        std::vector<std::string> lines;
    };
    // An error with a code is printed as "Error.Unavailable: no network", one with an empty code
    // as its bare message. A task still running answers false, like a failure, but logs nothing.
    const Case cases[] = {
        {State::Completed, {}, true, {"Op completed"}},
        {State::Canceled, {}, false, {"Op canceled."}},
        {State::Faulted,
         {{"no network", "Unavailable"}, {"plain failure", ""}},
         false,
         {"Op encounted an error.", "Error.Unavailable: no network", "plain failure"}},
        {State::Running, {}, false, {}},
    };
    for (const Case& c : cases) {
        services::TaskResult task;
        task.state = c.state;
        task.errors = c.errors;
        h.Log().TakeNew();
        EXPECT_EQ(FCMManager::LogTaskCompletion(task, "Op"), c.answer);
        std::vector<std::string> texts;
        for (const auto& line : h.Log().TakeNew()) texts.push_back(line.text);
        // Comparing the whole list also rules out extra lines, which matters most for the running
        // task, where it must be empty.
        EXPECT_EQ(texts, c.lines);
    }
}

}  // namespace
}  // namespace tenfold
