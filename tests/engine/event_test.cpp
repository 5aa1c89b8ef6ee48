/*
 * Pins down what happens when the handler list of an event changes while the event is being
 * raised, and how a Subscriptions object detaches the handlers it added. A raise works on the list
 * as it stood at the start, in the order of adding: new handlers wait for the next raise, and a
 * handler removed by id still runs in the current one. Destroying the owning Subscriptions is
 * stricter and stops its handler at once.
 */
#include "engine/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using testing::ElementsAre;

namespace {

TEST(EventTest, HandlersRunInTheOrderAddedWithThePayload) {
    engine::Event<int, std::string> e;
    std::vector<std::string> calls;
    auto record = [&](char who, int n, const std::string& s) {
        std::string line(1, who);
        line += std::to_string(n);
        line += s;
        calls.push_back(line);
    };
    e.Add([&](int n, std::string s) { record('a', n, s); });
    e.Add([&](int n, std::string s) { record('b', n, s); });
    e.Raise(7, "x");
    EXPECT_THAT(calls, ElementsAre("a7x", "b7x"));
}

TEST(EventTest, RaiseWithoutHandlersDoesNothing) {
    engine::Event<> e;
    e.Raise();
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, TheHandlerListIsFixedWhenARaiseStarts) {
    engine::Event<> e;
    std::vector<std::string> calls;
    // Captured by reference, because the first handler is added before b has its id and reads it
    // only when raised.
    engine::HandlerId b = 0;
    e.Add([&] {
        calls.push_back("a");
        e.Remove(b);                              // still runs in this raise
        e.Add([&] { calls.push_back("late"); });  // first runs in the next raise
    });
    b = e.Add([&] { calls.push_back("b"); });
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("a", "b"));
    calls.clear();
    // This raise removes b a second time, so removing an id that is already gone must be harmless.
    // It also adds another late handler, which does not run yet.
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("a", "late"));
}

TEST(EventTest, AHandlerMayRemoveItself) {
    engine::Event<> e;
    int runs = 0;
    engine::HandlerId self = 0;
    self = e.Add([&] {
        ++runs;
        e.Remove(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(e.HandlerCount(), 0u);
}

TEST(EventTest, ADestroyedSubscriptionStopsItsHandlerEvenMidRaise) {
    engine::Event<> e;
    std::vector<std::string> calls;
    auto owner = std::make_unique<engine::Subscriptions>();
    e.Add([&] {
        calls.push_back("killer");
        owner.reset();  // the owner dies: its handler must not run
    });
    owner->Add(e, [&] { calls.push_back("owned"); });
    e.Raise();
    EXPECT_THAT(calls, ElementsAre("killer"));
    // The handler that destroyed the owner was added directly, so it is the one left.
    EXPECT_EQ(e.HandlerCount(), 1u);
}

TEST(EventTest, NestedRaisesSeeTheirOwnSnapshot) {
    engine::Event<int> e;
    std::vector<int> calls;
    e.Add([&](int depth) {
        calls.push_back(depth);
        if (depth == 0) e.Raise(1);
    });
    e.Add([&](int depth) { calls.push_back(10 + depth); });
    // Raise(0) logs 0, then the nested Raise(1) runs both handlers to the end (1, 11) before the
    // outer raise reaches its second handler (10).
    e.Raise(0);
    EXPECT_THAT(calls, ElementsAre(0, 1, 11, 10));
}

TEST(SubscriptionsTest, ClearUndoesExactlyWhatWasAdded) {
    engine::Event<> a;
    engine::Event<bool> b;
    int others = 0, mine = 0;
    a.Add([&] { ++others; });
    engine::Subscriptions subs;
    subs.Add(a, [&] { ++mine; });
    subs.Add(b, [&](bool) { ++mine; });
    a.Raise();
    b.Raise(true);
    EXPECT_EQ(mine, 2);
    subs.Clear();
    a.Raise();
    b.Raise(true);
    EXPECT_EQ(mine, 2);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(a.HandlerCount(), 1u);
    EXPECT_EQ(b.HandlerCount(), 0u);
    EXPECT_EQ(subs.Count(), 0u);
}

TEST(SubscriptionsTest, MayOutliveTheEvent) {
    // Declared outside the inner block, so the event is destroyed first.
    engine::Subscriptions subs;
    {
        engine::Event<> e;
        subs.Add(e, [] {});
    }
    subs.Clear();  // must not touch the dead event
    EXPECT_EQ(subs.Count(), 0u);
}

}  // namespace
