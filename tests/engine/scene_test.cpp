/*
 * Runs an engine inside a test harness and checks what reaches the game across frames: scene
 * loads, work posted from other threads, the back key, background notices and time. Nearly all of
 * it follows one pattern, a request that is only noted and a later Step that carries it out, so
 * the tests look at the state on both sides of the Step. Boot has to come before any look-up,
 * since it loads the first scene. The builders count their runs in one global, which the fixture
 * sets back for each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "engine/node.h"
#include "tests/engine/probe.h"
#include "tests/support/harness.h"

namespace {

int g_builds = 0;  // counts builder runs within one test

// Each builder counts its own run, so a reload can be told from no load at all even though the
// scene name stays the same.
void RegisterTwo(engine::Engine& e) {
    e.RegisterScene("Home", 0, [](engine::Scene& s) {
        ++g_builds;
        s.CreateRoot("HomeRoot");
    });
    e.RegisterScene("Game", 1, [](engine::Scene& s) {
        ++g_builds;
        s.CreateRoot("GameRoot").AddChild("Board");
    });
}

// Counts the frames in which the back key reads as pressed, not the presses, and keeps pause
// notices in the order they arrive.
class Listener : public engine::Component {
public:
    std::vector<bool> pauses;
    int backFrames = 0;
    void Update(float) override { backFrames += GetEngine().BackPressed() ? 1 : 0; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct SceneTest : testing::Test {
    // The harness member is built before this body runs, but the scenes are only registered then;
    // the first build comes with Boot, so the reset loses no count.
    SceneTest() { g_builds = 0; }
    support::Harness h{RegisterTwo};
};

TEST_F(SceneTest, LoadCompletesOnTheNextFrame) {
    ASSERT_TRUE(h.Boot("Home"));
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Home");
    EXPECT_EQ(h.Engine().ActiveSceneBuildIndex(), 0);
    // The request only marks a load as pending. Home stays whole and findable until the next Step
    // swaps the scenes.
    ASSERT_TRUE(h.Engine().LoadScene("Game"));
    EXPECT_TRUE(h.Engine().IsLoadPending());
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Home");
    EXPECT_NE(h.Find("HomeRoot"), nullptr);
    h.Step();
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_EQ(h.Engine().ActiveSceneBuildIndex(), 1);
    EXPECT_EQ(h.Find("HomeRoot"), nullptr);
    EXPECT_NE(h.Find("GameRoot/Board"), nullptr);
}

TEST_F(SceneTest, LoadByBuildIndexAndReload) {
    h.Boot("Home");
    ASSERT_TRUE(h.Engine().LoadScene(1));
    h.Step();
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    h.Get("Board").SetName("Changed");
    ASSERT_TRUE(h.Engine().ReloadActiveScene());
    h.Step();
    // Home at boot, Game by index and Game again on reload make three builds.
    EXPECT_EQ(g_builds, 3);
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Game");
    EXPECT_NE(h.Find("GameRoot/Board"), nullptr);  // a fresh build, not the changed node
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    h.Boot("Home");
    EXPECT_FALSE(h.Engine().LoadScene("Nowhere"));
    EXPECT_FALSE(h.Engine().LoadScene(7));
    h.Step();
    EXPECT_EQ(h.Engine().ActiveSceneName(), "Home");
    EXPECT_TRUE(h.Log().Contains("Nowhere"));
}

TEST_F(SceneTest, PostedWorkRunsOnTheMainThreadNextFrame) {
    h.Boot("Home");
    std::thread::id ranOn;
    std::uint64_t frame = 0;
    std::thread worker([&] {
        h.Engine().Post([&] {
            ranOn = std::this_thread::get_id();
            frame = h.Engine().FrameCount();
        });
    });
    // Joining first makes sure the work is queued before the Step, and that the worker itself did
    // not run it: frame is still 0.
    worker.join();
    EXPECT_EQ(frame, 0u);
    h.Step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(frame, h.Engine().FrameCount());
}

TEST_F(SceneTest, WorkForAComponentIsDroppedOnceItIsDestroyed) {
    h.Boot("Home");
    engine::Node& holder = h.Get("HomeRoot").AddChild("Holder");
    auto& target = holder.AddComponent<Listener>();
    const auto handle = engine::HandleOf(target);
    int delivered = 0;
    auto count = engine::WhileAlive(handle, [&](Listener&, int n) { delivered += n; });
    std::thread worker([&] { h.Engine().PostTo(handle, [&](Listener&) { ++delivered; }); });
    worker.join();
    h.Step();
    count(10);
    // One from the posted task and ten from calling the wrapped function directly.
    EXPECT_EQ(delivered, 11);
    EXPECT_EQ(handle.Get(), &target);

    h.Engine().PostTo(handle, [&](Listener&) { ++delivered; });
    holder.Destroy();
    h.Step();  // destroyed at the end of this frame, after the posted work ran
    // The task posted just before Destroy still ran, 11 + 1. After that both the post and the
    // wrapper find the component gone, so the count stays at 12.
    EXPECT_EQ(delivered, 12);
    h.Engine().PostTo(handle, [&](Listener&) { ++delivered; });
    h.Step();
    count(10);
    EXPECT_EQ(delivered, 12);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(engine::Handle<Listener>());
}

TEST(DeliveryQueueTest, APosterThatOutlivesItsEngineDropsItsWork) {
    std::function<void(std::function<void()>)> poster;
    auto witness = std::make_shared<int>(0);
    {
        engine::Engine e;
        poster = e.Poster();
        poster([witness] { ++*witness; });
        e.Step(0.016f);
        EXPECT_EQ(*witness, 1);
        // Queued, but the engine ends before another Step could run it.
        poster([witness] { ++*witness; });
    }
    poster([witness] { ++*witness; });
    // Neither late task ran, and both were let go (nothing holds the witness).
    EXPECT_EQ(*witness, 1);
    EXPECT_EQ(witness.use_count(), 1);
}

TEST_F(SceneTest, BackKeyLastsOneFrameAndBackgroundReachesComponents) {
    h.Boot("Home");
    auto& l = h.Get("HomeRoot").AddComponent<Listener>();
    h.Engine().PressBack();
    // Three frames give Update three chances to see the key; a count of one shows that the press
    // is cleared after its first frame.
    h.Step(3);
    EXPECT_EQ(l.backFrames, 1);
    h.Engine().NotifyBackground(true);
    h.Engine().NotifyBackground(false);
    h.Step();
    EXPECT_THAT(l.pauses, testing::ElementsAre(true, false));
}

TEST_F(SceneTest, TimeScaleSlowsGameTimeOnly) {
    h.Boot("Home");
    const double t0 = h.Engine().Time(), u0 = h.Engine().UnscaledTime();
    h.Engine().SetTimeScale(0.5f);
    // Sixty frames make one second of unscaled time and half a second of game time.
    h.Step(60);
    EXPECT_NEAR(h.Engine().Time() - t0, 0.5, 1e-4);
    EXPECT_NEAR(h.Engine().UnscaledTime() - u0, 1.0, 1e-4);
    EXPECT_NEAR(h.Engine().DeltaTime(), support::Harness::kFrame / 2, 1e-6);
}

TEST_F(SceneTest, HarnessMovesTheFakeClockWithTheFrames) {
    const auto start = h.Clock().UtcMilliseconds();
    h.Boot("Home");
    h.StepSeconds(2.0);
    // That is 121 frames of 1000/60 ms: the clock is read before Boot, so the boot's time counts
    // on top of the two seconds.
    EXPECT_NEAR(static_cast<double>(h.Clock().UtcMilliseconds() - start), 2016.7, 1.0);
}

}  // namespace

namespace {

class KeepSelf : public engine::Component {
public:
    void Awake() override { GetNode().DontDestroyOnLoad(); }
};

class Awakened : public engine::Component {
public:
    bool awake = false;
    void Awake() override { awake = true; }
};

}  // namespace

// Two roots follow the kept one, so a walk over the roots that skips one or stops early when
// Services is kept shows up as a component never awakened.
TEST(SceneLoad, ARootKeptInAwakeLeavesTheLaterRootsActive) {
    support::Harness h([](engine::Engine& e) {
        e.RegisterScene("Start", 0, [](engine::Scene& s) {
            s.CreateRoot("Services").AddComponent<KeepSelf>();
            s.CreateRoot("Canvas").AddComponent<Awakened>();
            s.CreateRoot("Overlay").AddComponent<Awakened>();
        });
    });
    ASSERT_TRUE(h.Boot("Start"));
    EXPECT_TRUE(h.Get("Services").IsKeptAcrossLoads());
    EXPECT_TRUE(h.Get("Canvas").GetComponent<Awakened>()->awake);
    EXPECT_TRUE(h.Get("Overlay").GetComponent<Awakened>()->awake);
}
