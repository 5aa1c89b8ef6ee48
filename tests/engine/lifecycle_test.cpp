/*
 * Checks when and in what order the engine calls component hooks as scenes load, nodes are shown,
 * hidden or destroyed, and prefabs are instantiated. Probe components write lines such as
 * "root:Awake" into a shared journal, which the tests compare with the expected sequence. Awake
 * and OnEnable follow from a node becoming active, while Start and Update belong to a frame. Many
 * tests clear the journal after booting, so that it holds just the step under study.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/node.h"
#include "tests/engine/probe.h"
#include "tests/support/harness.h"

using enginetest::Journal;
using enginetest::Probe;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A component that reads, in Awake, a reference the builder sets after adding it.
class NeedsPeer : public engine::Component {
public:
    engine::Node* peer = nullptr;
    // Keeps what Awake saw, because looking at peer afterwards could not tell when it was set.
    bool sawPeer = false;
    void Awake() override { sawPeer = peer != nullptr; }
};

struct LifecycleTest : testing::Test {
    // Declared before h, and members are destroyed in reverse order, so the journal outlives the
    // harness and the probes that point to it.
    Journal j;
    support::Harness h{[this](engine::Engine& e) {
        e.RegisterScene("A", 0, [this](engine::Scene& s) {
            engine::Node& root = s.CreateRoot("Root");
            root.AddComponent<Probe>(j, "root");
            engine::Node& child = root.AddChild("Child");
            child.AddComponent<Probe>(j, "child");
        });
        e.RegisterScene("B", 1, [this](engine::Scene& s) {
            s.CreateRoot("Other").AddComponent<Probe>(j, "other");
        });
    }};
};

TEST_F(LifecycleTest, SceneLoadWakesEverythingBeforeStartAndUpdate) {
    // Booting includes a first frame, which is why Start and Update lines appear without a Step.
    h.Boot("A");
    EXPECT_THAT(j.lines, ElementsAre("root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable",
                                     "root:Start", "child:Start", "root:Update", "child:Update"));
}

TEST_F(LifecycleTest, BuilderReferencesAreSetBeforeAwake) {
    NeedsPeer* needs = nullptr;
    h.Engine().RegisterScene("Refs", 5, [&](engine::Scene& s) {
        engine::Node& root = s.CreateRoot("Root");
        // The peer does not exist yet at this point. If AddComponent ran Awake at once here,
        // sawPeer would be false, so waking has to wait until the builder returns.
        needs = &root.AddComponent<NeedsPeer>();
        needs->peer = &root.AddChild("Peer");
    });
    h.Boot("Refs");
    EXPECT_TRUE(needs->sawPeer);
}

TEST_F(LifecycleTest, HidingAndShowingCallsOnlyDisableAndEnable) {
    h.Boot("A");
    j.Clear();
    engine::Node& root = h.Get("Root");
    root.SetActive(false);
    EXPECT_THAT(j.lines, ElementsAre("root:OnDisable", "child:OnDisable"));
    engine::Node& child = h.Get("Root/Child");
    // The child keeps its own active flag; what turns false is the effective state, which also
    // depends on its ancestors.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    h.Step();
    EXPECT_THAT(j.With("Update"), IsEmpty());
    j.Clear();
    // Awake and Start happen once in a component's life, so showing the node again brings neither.
    root.SetActive(true);
    h.Step();
    EXPECT_THAT(j.lines,
                ElementsAre("root:OnEnable", "child:OnEnable", "root:Update", "child:Update"));
}

TEST_F(LifecycleTest, HiddenChildStaysHiddenWhenParentReturns) {
    h.Boot("A");
    engine::Node& root = h.Get("Root");
    engine::Node& child = h.Get("Root/Child");
    child.SetActive(false);
    root.SetActive(false);
    j.Clear();
    // The child was hidden through its own flag, which the parent's return does not touch.
    root.SetActive(true);
    EXPECT_THAT(j.lines, ElementsAre("root:OnEnable"));
    EXPECT_FALSE(child.ActiveInHierarchy());
}

TEST_F(LifecycleTest, ComponentOnInactiveNodeWakesWhenShown) {
    h.Boot("A");
    engine::Node& node = h.Get("Root").AddChild("Late");
    // Hidden before the component is added, so that no hook runs until the node is shown.
    node.SetActive(false);
    node.AddComponent<Probe>(j, "late");
    EXPECT_THAT(j.With("late"), IsEmpty());
    node.SetActive(true);
    h.Step();
    EXPECT_THAT(j.With("late"),
                ElementsAre("late:Awake", "late:OnEnable", "late:Start", "late:Update"));
}

TEST_F(LifecycleTest, DisabledComponentGetsAwakeButNoEnableUntilEnabled) {
    h.Boot("A");
    engine::Node& node = h.Get("Root").AddChild("N");
    // The node stays inactive while the component is added and disabled, so the component is
    // already disabled when the node wakes.
    node.SetActive(false);
    Probe& p = node.AddComponent<Probe>(j, "p");
    p.SetEnabled(false);
    node.SetActive(true);
    h.Step();
    // Awake depends on the node being active; OnEnable, Start and Update also need the component
    // to be enabled.
    EXPECT_THAT(j.With("p:"), ElementsAre("p:Awake"));
    p.SetEnabled(true);
    h.Step();
    EXPECT_THAT(j.With("p:"), ElementsAre("p:Awake", "p:OnEnable", "p:Start", "p:Update"));
    j.Clear();
    p.SetEnabled(false);
    EXPECT_THAT(j.lines, ElementsAre("p:OnDisable"));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    h.Boot("A");
    engine::Node& root = h.Get("Root");
    auto* rootProbe = root.GetComponent<Probe>();
    engine::Node& child = h.Get("Root/Child");
    // The root updates before its child, so the destroy call comes while the child's Update is
    // still due in this frame.
    rootProbe->onUpdate = [&] {
        child.Destroy();
        rootProbe->onUpdate = nullptr;
    };
    j.Clear();
    h.Step();
    // The child still updates in this frame; it goes after the frame's work.
    EXPECT_THAT(j.lines,
                ElementsAre("root:Update", "child:Update", "child:OnDisable", "child:OnDestroy"));
    EXPECT_EQ(h.Find("Root/Child"), nullptr);
    j.Clear();
    h.Step();
    EXPECT_THAT(j.lines, ElementsAre("root:Update"));
}

TEST_F(LifecycleTest, DestroyingAParentTakesQueuedChildrenWithIt) {
    h.Boot("A");
    h.Get("Root/Child").Destroy();
    h.Get("Root").Destroy();
    j.Clear();
    // The child was queued first, yet it goes once, after the root: destroying the root takes the
    // subtree along, and the child's own queue entry must not destroy it again.
    h.Step();
    EXPECT_THAT(j.With("OnDestroy"), ElementsAre("root:OnDestroy", "child:OnDestroy"));
    EXPECT_EQ(h.Find("Root"), nullptr);
}

TEST_F(LifecycleTest, SceneUnloadDestroysAllButKeptNodes) {
    h.Boot("A");
    engine::Node& keeper = h.Engine().ActiveScene()->CreateRoot("Keeper");
    keeper.AddComponent<Probe>(j, "kept");
    keeper.DontDestroyOnLoad();
    h.Step();
    j.Clear();
    h.Engine().LoadScene("B");
    h.Step();
    // The old scene is disabled as a whole before its first OnDestroy, and it is gone before the
    // new scene wakes. The kept node gets no second Awake or Start and updates ahead of the new
    // nodes.
    EXPECT_THAT(j.lines, ElementsAre("root:OnDisable", "child:OnDisable", "root:OnDestroy",
                                     "child:OnDestroy", "other:Awake", "other:OnEnable",
                                     "other:Start", "kept:Update", "other:Update"));
    EXPECT_EQ(h.Find("Root"), nullptr);
    ASSERT_NE(h.Find("Keeper"), nullptr);
    EXPECT_TRUE(h.Find("Keeper")->IsKeptAcrossLoads());
}

TEST_F(LifecycleTest, KeepingAChildKeepsItsWholeRoot) {
    h.Boot("A");
    h.Get("Root/Child").DontDestroyOnLoad();
    h.Engine().LoadScene("B");
    j.Clear();
    h.Step();
    EXPECT_THAT(j.With("OnDestroy"), IsEmpty());
    // This path can be found only if Root has survived together with the child.
    EXPECT_NE(h.Find("Root/Child"), nullptr);
}

TEST_F(LifecycleTest, InstantiateRunsLifecycleAfterThePrefabIsBuilt) {
    h.Boot("A");
    NeedsPeer* needs = nullptr;
    engine::Prefab prefab{"Copy", [&](engine::Node& root) {
                              needs = &root.AddComponent<NeedsPeer>();
                              root.AddComponent<Probe>(j, "copy");
                              // Set after both components are added, so Awake can see it only if
                              // the hooks wait for the whole build function.
                              needs->peer = &root.AddChild("Inner");
                          }};
    j.Clear();
    engine::Node& copy = h.Engine().Instantiate(prefab, h.Get("Root"));
    EXPECT_EQ(copy.Parent(), &h.Get("Root"));
    EXPECT_NE(copy.FindChild("Inner"), nullptr);
    EXPECT_TRUE(needs->sawPeer);
    // Waking is complete when Instantiate returns; Start and Update are missing because no frame
    // has run since.
    EXPECT_THAT(j.lines, ElementsAre("copy:Awake", "copy:OnEnable"));
}

}  // namespace
