/*
 * Checks how coroutine routines start, wait and stop when a component runs them. The fixture boots
 * a one-scene harness; tests start routines on a Runner component, step frames and then read a log
 * or local variables that the routines wrote. Routines write through references into the test, so
 * those variables must outlive the steps that can still resume or destroy the routine. Time scale,
 * resume points within a frame, early stops and nested starts are covered.
 */
#include "engine/routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/node.h"
#include "tests/support/harness.h"

using testing::ElementsAre;

namespace {

// Runs a routine factory when asked, and can run work from its Update.
class Runner : public engine::Component {
public:
    std::function<void()> onUpdate;
    void Update(float) override {
        if (onUpdate) onUpdate();
    }
};

struct RoutineTest : testing::Test {
    RoutineTest() {
        h.Engine().RegisterScene("S", 0, [](engine::Scene& s) { s.CreateRoot("Root"); });
        h.Boot("S");
        node = &h.Get("Root").AddChild("Runner");
        runner = &node->AddComponent<Runner>();
    }
    std::uint64_t Frame() { return h.Engine().FrameCount(); }
    support::Harness h;
    engine::Node* node = nullptr;
    Runner* runner = nullptr;
    std::vector<std::string> log;
};

// The wait and the tag are taken by value, so they live in the coroutine frame across the
// suspension, while log is a reference and must outlive the routine. One entry means waiting, two
// mean resumed.
engine::Routine Waits(std::vector<std::string>& log, engine::RoutineWait wait, std::string tag) {
    log.push_back(tag + ":begin");
    co_await std::move(wait);
    log.push_back(tag + ":end");
}

TEST_F(RoutineTest, RunsToItsFirstWaitAtOnce) {
    runner->StartRoutine(Waits(log, engine::NextFrame(), "r"));
    EXPECT_THAT(log, ElementsAre("r:begin"));
    h.Step();
    EXPECT_THAT(log, ElementsAre("r:begin", "r:end"));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    struct Case {
        engine::RoutineWait (*make)(double);
        float timeScale;
        int framesUntilDone;  // 60 fps
    };
    // At scale 0.5 a frame adds 1/120 s of game time, so 0.5 s takes 60 frames, while the
    // real-time wait still ends after 30.
    const Case cases[] = {
        {engine::WaitSeconds, 1.0f, 30},
        {engine::WaitSeconds, 0.5f, 60},
        {engine::WaitRealSeconds, 0.5f, 30},
    };
    for (const Case& c : cases) {
        log.clear();
        h.Engine().SetTimeScale(c.timeScale);
        runner->StartRoutine(Waits(log, c.make(0.5), "w"));
        int frames = 0;
        // The cap of 200 turns a wait that fails to end into a wrong count instead of a hang.
        while (log.size() < 2 && frames < 200) {
            h.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilDone) << "time scale " << c.timeScale;
    }
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    runner->StartRoutine(Waits(log, engine::WaitSeconds(0), "z"));
    EXPECT_EQ(log.size(), 1u);
    h.Step();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterTheUpdates) {
    std::uint64_t started = 0, resumed = 0;
    int updatesSeen = 0, updates = 0;
    // A lambda coroutine keeps its captures in the closure, not in the coroutine frame, so this
    // named local must stay alive while the routine is suspended.
    auto routine = [&]() -> engine::Routine {
        started = Frame();
        co_await engine::EndOfFrame();
        resumed = Frame();
        updatesSeen = updates;
    };
    // Counter joins Root after Runner, so its Update comes later in the frame and updates is still
    // 0 when the routine suspends.
    auto& counter = h.Get("Root").AddChild("Counter").AddComponent<Runner>();
    counter.onUpdate = [&] { ++updates; };
    runner->onUpdate = [&] {
        runner->onUpdate = nullptr;
        runner->StartRoutine(routine());
    };
    h.Step();
    EXPECT_EQ(resumed, started);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(updatesSeen, 1);  // the later component's Update ran before
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    bool open = false;
    int checks = 0;
    runner->StartRoutine(Waits(log, engine::WaitUntil([&] {
                                   ++checks;
                                   return open;
                               }),
                               "u"));
    // Three steps give exactly three checks, so starting the routine does not itself call the
    // predicate.
    h.Step(3);
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(log.size(), 1u);
    open = true;
    h.Step();
    EXPECT_THAT(log, ElementsAre("u:begin", "u:end"));
}

// Clears a flag and restores it on the way out, also when stopped early.
engine::Routine Guarded(bool& flag, std::vector<std::string>& log) {
    flag = false;
    engine::ScopeGuard restore([&] { flag = true; });
    co_await engine::WaitSeconds(1);
    log.push_back("after wait");
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeButTheirGuardsRun) {
    enum class Stop { HideNode, DisableComponent, DestroyNode, StopById, StopAll };
    for (Stop how : {Stop::HideNode, Stop::DisableComponent, Stop::DestroyNode, Stop::StopById,
                     Stop::StopAll}) {
        log.clear();
        engine::Node& n = h.Get("Root").AddChild("Victim");
        auto& r = n.AddComponent<Runner>();
        bool flag = true;
        // The guard sets flag again on a stop, and log grows only if the routine gets past its
        // wait, so the two together tell a stop from a normal finish.
        const engine::RoutineId id = r.StartRoutine(Guarded(flag, log));
        ASSERT_TRUE(id);
        EXPECT_FALSE(flag);
        switch (how) {
            case Stop::HideNode:
                n.SetActive(false);
                break;
            case Stop::DisableComponent:
                r.SetEnabled(false);
                break;
            case Stop::DestroyNode:
                n.Destroy();
                break;
            case Stop::StopById:
                r.StopRoutine(id);
                break;
            case Stop::StopAll:
                r.StopAllRoutines();
                break;
        }
        h.Step();  // a destroy takes effect at the end of the frame
        EXPECT_TRUE(flag) << static_cast<int>(how);
        // Bringing the node or component back must not revive the routine. The two seconds that
        // follow outlast its 1 s wait, so a survivor would have written to log.
        if (how == Stop::HideNode) n.SetActive(true);
        if (how == Stop::DisableComponent) r.SetEnabled(true);
        h.StepSeconds(2);
        EXPECT_TRUE(log.empty()) << static_cast<int>(how);
        // Remove the victim so that the next pass finds its own node under the same name.
        if (h.Find("Victim")) h.Get("Victim").Destroy();
        h.Step();
    }
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnNodeStopsAtItsNextWait) {
    auto routine = [&]() -> engine::Routine {
        log.push_back("hide");
        // Hiding the node stops the routine while its own body is still running, so the stop has
        // to wait until it suspends.
        node->SetActive(false);
        log.push_back("same step goes on");
        co_await engine::NextFrame();
        log.push_back("never");
    };
    runner->StartRoutine(routine());
    h.Step(3);
    EXPECT_THAT(log, ElementsAre("hide", "same step goes on"));
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    node->SetActive(false);
    // Calling Waits only creates the coroutine; its body starts inside StartRoutine. A refused
    // start therefore leaves log empty, without even the begin entry.
    EXPECT_FALSE(runner->StartRoutine(Waits(log, engine::NextFrame(), "x")));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(h.Log().Contains("Routine not started"));
}

TEST_F(RoutineTest, RepeatingLoopAndNestedStarts) {
    int ticks = 0;
    auto inner = [&]() -> engine::Routine {
        co_await engine::NextFrame();
        log.push_back("inner");
    };
    auto repeat = [&]() -> engine::Routine {
        for (;;) {
            // Ticks come at 0, 0.25, 0.5, 0.75 and 1 s, which makes 5. The second one starts
            // another routine from inside a running one.
            ++ticks;
            if (ticks == 2) runner->StartRoutine(inner());
            co_await engine::WaitSeconds(0.25);
        }
    };
    runner->StartRoutine(repeat());
    h.StepSeconds(1.0);
    EXPECT_EQ(ticks, 5);
    EXPECT_THAT(log, ElementsAre("inner"));
}

}  // namespace

namespace {

// Two waits whose predicates each own a share of the same object. GCC 12 destroys a lambda
// that owns something twice when it is written inside the co_await operand, so waits with
// owning predicates are built in a named local first (engine/routine.h says so too).
engine::Routine TwoOwningWaits(std::shared_ptr<int> owner, bool& open, bool& done) {
    auto first = engine::WaitUntil([owner, &open] { return open && *owner > 0; });
    co_await std::move(first);
    auto second = engine::WaitUntil([owner, &open] { return open && *owner > 0; });
    co_await std::move(second);
    done = true;
}

// The routine leaves the owner's count whole.
TEST_F(RoutineTest, PredicatesOwningSharesReleaseThemOnce) {
    // The count rises with the copies held by the routine's parameter and predicates, and is back
    // at 1 once they are gone. A share released twice would make it too low.
    auto owner = std::make_shared<int>(1);
    bool open = false, done = false;
    runner->StartRoutine(TwoOwningWaits(owner, open, done));
    h.Step(2);
    open = true;
    h.Step(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(owner.use_count(), 1);
}

}  // namespace
