/*
 * Checks the easing curves as plain functions, then plays tweens frame by frame on a small scene
 * and compares the animated values with numbers worked out by hand. The tests start a tween
 * through the engine's manager, advance the harness clock, often to a halfway point, and then past
 * the end, where the value must be exact and not just near. Sequences, loops, delays and kills are
 * tested the same way, with callbacks writing to a log or counter to show order and number. The
 * later tests cover lifetime: what happens to a running tween when its target, its linked
 * component or its scene goes away.
 */
#include "engine/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ease.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "tests/support/harness.h"

using engine::Ease;
using engine::Vec3;
using testing::ElementsAre;

namespace {

TEST(EaseTest, MatchesTheStandardFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The overshoot constant in the back formulas. InBack at one half gives 0.25 * (2.70158 * 0.5
    // - 1.70158), about -0.088, so values below 0 are expected here.
    const float s = 1.70158f;
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBack, 0.5f, 0.25f * ((s + 1) * 0.5f - s)},
        {Ease::OutBack, 0.5f, 1 + 0.25f * ((s + 1) * -0.5f + s)},
        {Ease::InOutBack, 0.25f, 0.5f * 0.25f * ((s * 1.525f + 1) * 0.5f - s * 1.525f)},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
        {Ease::OutExpo, 0.5f, 1 - 1.0f / 32},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(engine::Evaluate(c.ease, c.t), c.expected, 1e-4f) << engine::EaseName(c.ease);
}

TEST(EaseTest, EveryEaseRunsFromZeroToOneAndHasAName) {
    // The walk counts on the enum running without gaps from 0 to InOutBounce as its last value; an
    // ease added after that one would not be visited. Both ends are compared exactly, because a
    // finished tween must land on its target.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(engine::Evaluate(e, 0), 0.0f);
        EXPECT_EQ(engine::Evaluate(e, 1), 1.0f);
        EXPECT_EQ(engine::EaseFromName(engine::EaseName(e)), e);
    }
    EXPECT_FALSE(engine::EaseFromName("Wobbly"));
    // Tests that set no ease rely on this default for their halfway numbers.
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

struct TweenTest : testing::Test {
    // The second scene is empty and exists only as a place to go, so that a test can unload the
    // first.
    TweenTest() {
        h.Engine().RegisterScene("S", 0, [](engine::Scene& s) {
            engine::Node& root = s.CreateRoot("Root");
            root.AddChild("Box").AddComponent<engine::Image>();
            root.AddChild("Label").AddComponent<engine::Text>();
        });
        h.Engine().RegisterScene("Empty", 1, [](engine::Scene&) {});
        h.Boot("S");
        box = &h.Get("Box");
        image = box->GetComponent<engine::Image>();
        text = h.Get("Label").GetComponent<engine::Text>();
    }
    engine::TweenManager& T() { return h.Engine().Tweens(); }
    // Steps whole frames until t seconds have passed since now (60 fps).
    void Run(double seconds) { h.StepSeconds(seconds); }

    support::Harness h;
    // These point into scene S and hold only while it stays loaded; a test that loads another
    // scene must not use them afterwards.
    engine::Node* box = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
    std::vector<std::string> log;
};

TEST_F(TweenTest, ScaleUsesTheDefaultEaseAndEndsExactly) {
    bool completed = false;
    T().Scale(*box, 3.0f, 1.0f).OnComplete([&] { completed = true; });
    Run(0.5);
    // out-quad at one half: 1 + 2 * 0.75
    EXPECT_NEAR(box->transform.localScale.x, 2.5f, 1e-3f);
    // 1.1 s in total, past the end of the one-second tween.
    Run(0.6);
    EXPECT_EQ(box->transform.localScale, (Vec3{3, 3, 3}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(T().IsTweening(*box));
}

// A popup's back ease: opening from a speck it waits there instead of turning inside out, and
// closing it never swings through zero; both keep their overshoot, as does a shrink that is
// nowhere near zero.
TEST_F(TweenTest, ABackEasedScaleNeverTurnsInsideOutAndKeepsItsOvershoot) {
    struct Case {
        float from, to;
        Ease ease;
        float smallest, largest;
    };
    // A back ease overshoots by about a tenth of the distance. The pulse travels 0.2, so it dips
    // 0.02 below 0.8, to 0.78. The closing travels 0.99 and would swing to about 0.01 - 0.099 =
    // -0.089, which is why its smallest value is held at 0, while the swell to about 1.09 at its
    // beginning stays.
    const Case cases[] = {
        {0.01f, 1, Ease::InOutBack, 0.01f, 1.09f},  // the pop-in
        {1, 0.01f, Ease::InOutBack, 0, 1.09f},      // the closing
        {1, 0.8f, Ease::OutBack, 0.78f, 1},         // the tutorial hand's pulse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        box->transform.localScale = {c.from, c.from, c.from};
        T().Scale(*box, c.to, 0.5f).SetEase(c.ease);
        float smallest = c.from, largest = c.from;
        // Forty frames are about 0.67 s, longer than the 0.5 s tween, so it has ended before the
        // next case sets a new start size on the same node.
        for (int frame = 0; frame < 40; ++frame) {
            h.Step();
            smallest = std::min(smallest, box->transform.localScale.x);
            largest = std::max(largest, box->transform.localScale.x);
        }
        EXPECT_NEAR(smallest, c.smallest, 0.01f);
        EXPECT_NEAR(largest, c.largest, 0.01f);
        EXPECT_EQ(box->transform.localScale.x, c.to);
    }
}

// Five tweens run at once, some on the same node or image but each on a property of its own, so
// none may disturb another.
TEST_F(TweenTest, EachOperationReachesItsEnd) {
    box->transform.localRotation = 10;
    T().LocalMove(*box, {5, 6, 7}, 0.2f);
    T().LocalRotate(*box, 370, 0.2f).SetEase(Ease::Linear);  // no wrapping at 360
    T().ColorTo(*image, {0.7f, 0.7f, 0.7f, 1}, 0.2f);
    T().Fade(*text, 0.25f, 0.2f);
    T().FillAmount(*image, 0.4f, 0.2f);
    Run(0.1);
    // Halfway from 10 to 370 is 10 + 180 = 190. A rotation taking the shortest way round would not
    // move at all, since both angles look the same.
    EXPECT_NEAR(box->transform.localRotation, 190, 1);
    Run(0.2);
    EXPECT_EQ(box->transform.localPosition, (Vec3{5, 6, 7}));
    EXPECT_EQ(box->transform.localRotation, 370);
    EXPECT_EQ(image->color, (engine::Color{0.7f, 0.7f, 0.7f, 1}));
    EXPECT_EQ(text->color, (engine::Color{1, 1, 1, 0.25f}));  // fade keeps the rgb
    EXPECT_EQ(image->fillAmount, 0.4f);
}

// The targets are given in world space while the node stores local values, so the parent's move,
// scale and turn must be taken out: a world angle of 90 under a parent at 30 is a local 60.
TEST_F(TweenTest, WorldMoveAndRotateUnderATransformedParent) {
    engine::Node& parent = h.Get("Root");
    parent.transform.localPosition = {100, 50, 0};
    parent.transform.localScale = {2, 2, 1};
    parent.transform.localRotation = 30;
    T().Move(*box, {-40, 300, 0}, 0.1f);
    T().Rotate(*box, 90, 0.1f);
    Run(0.2);
    EXPECT_NEAR(box->WorldPosition().x, -40, 1e-3);
    EXPECT_NEAR(box->WorldPosition().y, 300, 1e-3);
    EXPECT_NEAR(box->WorldRotation(), 90, 1e-4);
    EXPECT_NEAR(box->transform.localRotation, 60, 1e-4);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenItStarts) {
    bool started = false;
    T().LocalMoveY(*box, 100, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        started = true;
    });
    EXPECT_TRUE(T().IsTweening(*box));  // waiting counts as tweening
    Run(0.25);
    EXPECT_FALSE(started);
    box->transform.localPosition.y = 50;  // moved during the delay
    box->transform.localPosition.x = 9;
    // 0.75 s in total: the delay is over and half of the tween has run. From 50 to 100 that gives
    // 75; a start value read at creation would give 50. One frame moves it by about 1.7, hence the
    // tolerance of 2.
    Run(0.5);
    EXPECT_TRUE(started);
    EXPECT_NEAR(box->transform.localPosition.y, 75, 2);  // halfway from 50
    EXPECT_EQ(box->transform.localPosition.x, 9);        // an axis tween leaves the others
}

// The given values are distances here: 20 + 50 = 70 and 350 + 360 = 710. Taken as targets they
// would end at 50 and 360.
TEST_F(TweenTest, RelativeTweensAddToTheStartValue) {
    box->transform.localPosition = {0, 20, 0};
    box->transform.localRotation = 350;
    T().LocalMoveY(*box, 50, 0.2f).SetRelative();
    T().LocalRotate(*box, 360, 0.2f).SetRelative();
    Run(0.3);
    EXPECT_EQ(box->transform.localPosition.y, 70);
    EXPECT_EQ(box->transform.localRotation, 710);
}

TEST_F(TweenTest, SequenceWithJoinInsertIntervalAndCallbacks) {
    // Move up 50 over 1.6 s; fade in over 0.8 s meanwhile; fade out over 0.8 s from 0.8 s.
    text->color.a = 0;
    engine::Node& label = h.Get("Label");
    auto s = T().NewSequence();
    // Append puts the move at the end, from 0 to 1.6 s; Join starts the fade-in together with it;
    // Insert places the fade-out at 0.8 s without moving the end. The interval then stretches the
    // sequence to 1.6 + 0.4 = 2.0 s, and the last callback sits at that point.
    s.Append(T().LocalMoveY(label, 50, 1.6f).SetRelative())
        .Join(T().Fade(*text, 1, 0.8f))
        .Insert(0.8f, T().Fade(*text, 0, 0.8f))
        .InsertCallback(1.0f, [&] { log.push_back("at 1.0"); })
        .AppendInterval(0.4f)
        .AppendCallback([&] { log.push_back("end callback"); });
    s.OnStart([&] { log.push_back("start"); }).OnComplete([&] { log.push_back("complete"); });
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-6f);
    Run(0.8);
    EXPECT_NEAR(text->color.a, 1, 0.03f);
    Run(0.8);
    EXPECT_NEAR(text->color.a, 0, 1e-3f);
    EXPECT_NEAR(label.transform.localPosition.y, 50, 1e-3f);
    EXPECT_THAT(log, ElementsAre("start", "at 1.0"));
    // 2.05 s in total, just past the end. The callback appended last runs before the sequence
    // reports itself complete.
    Run(0.45);
    EXPECT_EQ(label.transform.localPosition.y, 50);
    EXPECT_EQ(text->color.a, 0);
    EXPECT_THAT(log, ElementsAre("start", "at 1.0", "end callback", "complete"));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, DelaysInsideASequenceShiftTheirTweens) {
    auto s = T().NewSequence();
    s.Append(T().Scale(*box, 3.0f, 0.3f).SetDelay(0.025f))
        .Join(T().LocalMoveX(*box, 100, 0.7f).SetDelay(0.05f));
    // The joined tween starts along with the appended one, so the longer of 0.025 + 0.3 and 0.05 +
    // 0.7 sets the length.
    EXPECT_NEAR(s.Duration(), 0.75f, 1e-6f);
    bool done = false;
    s.OnComplete([&] { done = true; });
    Run(0.73);
    EXPECT_FALSE(done);
    Run(0.05);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, EmptySequenceCompletesAtOnce) {
    bool done = false;
    // OnComplete is attached only after NewSequence has returned, so an empty sequence has to wait
    // for the next step before it completes, or nobody would hear it.
    T().NewSequence().OnComplete([&] { done = true; });
    h.Step();
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, EndlessRestartLoopBeginsEachCycleFromTheStart) {
    auto t = T().LocalRotate(*box, -180, 3).SetEase(Ease::Linear).SetLoops(-1);
    bool completed = false;
    t.OnComplete([&] { completed = true; });
    Run(1.5);
    EXPECT_NEAR(box->transform.localRotation, -90, 1);
    // 4.5 s in total is the middle of the second cycle. It reads -90 again because each cycle
    // starts over; a loop that added up would be at -270.
    Run(3.0);
    EXPECT_NEAR(box->transform.localRotation, -90, 1);
    t.Kill(true);  // endless: killed, not completed
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, YoyoLoopsComeBack) {
    // Two loops are one trip out and one back. At 0.75 s the way back is half done, at 5, which a
    // restarting loop would show as well; only the end value of 0 tells them apart.
    T().LocalMoveX(*box, 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
    Run(0.75);
    EXPECT_NEAR(box->transform.localPosition.x, 5, 0.3f);
    Run(0.5);
    EXPECT_EQ(box->transform.localPosition.x, 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        box->transform.localScale = {1, 1, 1};
        int completions = 0;
        auto t = T().Scale(*box, 2.0f, 1).OnComplete([&] { ++completions; });
        Run(0.25);
        const float mid = box->transform.localScale.x;
        t.Kill(complete);
        // Time goes on after the kill to show that nothing writes to the scale any more: it stays
        // where it stopped, or at the end value if the kill completed it.
        Run(0.5);
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_EQ(box->transform.localScale.x, complete ? 2.0f : mid);
        t.Kill(true);  // a second kill does nothing
        EXPECT_EQ(completions, complete ? 1 : 0);
    }
}

TEST_F(TweenTest, KillByTargetReachesTweensInsideSequences) {
    auto s = T().NewSequence();
    // The fade waits behind the scale and has not begun, yet its image already counts as tweening.
    s.Append(T().Scale(*box, 2.0f, 1)).Append(T().Fade(*image, 0, 1));
    EXPECT_TRUE(T().IsTweening(*box));
    EXPECT_TRUE(T().IsTweening(*image));
    // The node belongs to the first child only, but the whole sequence goes, and the image's fade
    // with it.
    T().Kill(*box);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(T().IsTweening(*image));
}

TEST_F(TweenTest, PunchScaleOscillatesAndEndsExactlyAtTheStart) {
    struct Case {
        float elasticity;
        bool overshoots;  // goes beyond the start opposite to the punch
    };
    // With elasticity 1 the scale swings to both sides of 0.44; with 0 it only dips towards 0.24
    // and comes back to the start without passing it.
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        box->transform.localScale = {0.44f, 0.44f, 0.44f};
        bool started = false, completed = false;
        T().PunchScale(*box, {-0.2f, -0.2f, -0.2f}, 0.25f, 10, c.elasticity)
            .OnStart([&] { started = true; })
            .OnComplete([&] { completed = true; });
        float lo = 1, hi = 0;
        int crossings = 0;
        float prev = 0.44f;
        // Fine steps so the oscillation is sampled.
        for (int i = 0; i < 400 && !completed; ++i) {
            // At 60 fps the 0.25 s punch would get just 15 frames for ten oscillations, too few to
            // see them. The loop's limit of 0.4 s leaves room for it to end.
            h.Engine().Step(0.001f);
            const float s = box->transform.localScale.x;
            lo = std::min(lo, s);
            hi = std::max(hi, s);
            // Offsets of opposite sign before and after a step mean the start was crossed. A
            // sample exactly on the start gives a product of zero and is not counted, so the bound
            // below stays under twenty.
            if ((prev - 0.44f) * (s - 0.44f) < 0) ++crossings;
            prev = s;
        }
        EXPECT_TRUE(started);
        EXPECT_TRUE(completed);
        EXPECT_EQ(box->transform.localScale, (Vec3{0.44f, 0.44f, 0.44f}));
        EXPECT_LT(lo, 0.44f - 0.15f);
        if (c.overshoots) {
            EXPECT_GT(hi, 0.44f + 0.1f);
            EXPECT_GE(crossings, 15);  // ten oscillations cross the start about twenty times
        } else {
            EXPECT_LE(hi, 0.44f + 1e-6f);
        }
    }
}

TEST_F(TweenTest, ZeroDurationAppliesOnTheNextStep) {
    T().ColorTo(*image, {0.7f, 0.7f, 0.7f, 1}, 0);
    // Even with no duration the value is left alone until the engine steps, so the caller never
    // sees it change during the call.
    EXPECT_EQ(image->color, engine::Color::White());
    h.Step();
    EXPECT_EQ(image->color, (engine::Color{0.7f, 0.7f, 0.7f, 1}));
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutCallbacks) {
    engine::Node& victim = h.Get("Root").AddChild("Victim");
    int callbacks = 0;
    T().Scale(victim, 2.0f, 1).OnComplete([&] { ++callbacks; });
    auto s = T().NewSequence();
    // The victim is only in the second child, which has not begun at 0.2 s. Its end must still
    // take the whole sequence, including the scale running on the box.
    s.Append(T().Scale(*box, 2.0f, 0.5f)).Append(T().LocalMoveX(victim, 9, 0.5f));
    s.OnComplete([&] { ++callbacks; });
    Run(0.2);
    victim.Destroy();
    h.Step();
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(T().ActiveCount(), 0u);
    // Long enough for both one-second animations to have finished, had they lived.
    Run(1.5);
    EXPECT_EQ(callbacks, 0);
}

// A tween on another node, linked to the component that started it, dies with that component:
// its callbacks never see the component gone. The unlinked one goes on.
TEST_F(TweenTest, ATweenLinkedToAComponentDiesWithIt) {
    engine::Node& holder = h.Get("Root").AddChild("Holder");
    auto& starter = holder.AddComponent<engine::Image>();
    int linkedCalls = 0, unlinkedDone = 0;
    // The callbacks touch the component, as a component's own callbacks on `this` do.
    auto touch = [&starter, &linkedCalls] {
        ++linkedCalls;
        starter.SetEnabled(false);
    };
    T().Scale(*box, 2.0f, 1).SetLink(starter).OnComplete(touch);
    auto s = T().NewSequence();
    s.Append(T().Fade(*image, 0, 0.5f)).AppendCallback(touch);
    // One link on the sequence has to cover its child and its callback too.
    s.SetLink(starter);
    T().LocalMoveX(*box, 5, 1).OnComplete([&] { ++unlinkedDone; });
    Run(0.2);
    holder.Destroy();
    h.Step();
    EXPECT_FALSE(s.IsActive());
    // The one left is the unlinked move. It runs on the same box as the linked scale, so the link
    // decides here and not the target.
    EXPECT_EQ(T().ActiveCount(), 1u);
    Run(1.5);
    EXPECT_EQ(linkedCalls, 0);
    EXPECT_EQ(unlinkedDone, 1);
}

TEST_F(TweenTest, SceneUnloadKillsTheScenesTweens) {
    int calls = 0;
    // This call names no node, so only the unloading of its scene can end it.
    T().DelayedCall(0.5f, [&] { ++calls; });
    T().Scale(*box, 2.0f, 1).OnComplete([&] { ++calls; });
    h.Engine().LoadScene("Empty");
    Run(1.5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(T().ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    auto first = T().Scale(*box, 2.0f, 0.1f);
    engine::Tween second;
    first.OnComplete([&] {
        // The new tween starts on the same node while the first is still finishing. The kill after
        // it goes through the first tween's own handle and must not reach the new one.
        second = T().Scale(*box, 1.0f, 0.1f).OnComplete([&] { log.push_back("second"); });
        first.Kill();  // killing the finishing tween is harmless
    });
    Run(0.3);
    EXPECT_THAT(log, ElementsAre("second"));
    EXPECT_EQ(box->transform.localScale.x, 1.0f);
}

TEST_F(TweenTest, TimeScaleAppliesUnlessIgnored) {
    // At scale 0 game time stands still while frames go on, so the box never leaves its start and
    // only the tween that ignores the scale arrives.
    h.Engine().SetTimeScale(0);
    T().LocalMoveX(*box, 10, 0.1f);
    auto& other = h.Get("Label");
    T().LocalMoveX(other, 10, 0.1f).SetIgnoreTimeScale();
    Run(0.2);
    EXPECT_EQ(box->transform.localPosition.x, 0);
    EXPECT_EQ(other.transform.localPosition.x, 10);
}

}  // namespace

namespace {

// A sequence killed in the frame its child was added used to put the child's slot in the free
// list twice, so two later tweens shared one slot and one of them never ran.
TEST_F(TweenTest, ASequenceKilledAtOnceFreesItsChildOnce) {
    engine::Node& other = h.Get("Label");
    auto seq = T().NewSequence();
    seq.Append(T().Scale(*box, 2.0f, 1.0f));
    // Killed before any step, while the child is still new.
    seq.Kill();
    h.Step();
    engine::Node& root = h.Get("Root");
    // Three tweens on three nodes, each with its own end size, so a tween that never ran shows as
    // the one node with the wrong scale. The sizes are local, so the growing root does not change
    // its children's values.
    T().Scale(root, 3.0f, 0.1f);
    T().Scale(*box, 4.0f, 0.1f);
    T().Scale(other, 5.0f, 0.1f);
    Run(0.2);
    EXPECT_EQ(root.transform.localScale, (Vec3{3, 3, 3}));
    EXPECT_EQ(box->transform.localScale, (Vec3{4, 4, 4}));
    EXPECT_EQ(other.transform.localScale, (Vec3{5, 5, 5}));
}

}  // namespace
