/*
 * Checks when overlapping box triggers report enter, stay and exit. The fixture places two 100 by
 * 100 boxes under one scene root, each with a Contacts component that logs what its node hears;
 * tests move, scale, disable or destroy boxes, step a frame and compare the logs. New contacts are
 * found during a step, so a move shows in the logs only after one, whereas disabling or hiding a
 * box ends its contacts inside the call.
 */
#include "engine/trigger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/engine.h"
#include "engine/node.h"
#include "platform/random.h"
#include "tests/support/harness.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Records the trigger notices its node hears, as "Enter:Other".
class Contacts : public engine::Component {
public:
    std::vector<std::string> seen;
    void OnTriggerEnter2D(engine::BoxTrigger2D& o) override { Add("Enter", o); }
    void OnTriggerStay2D(engine::BoxTrigger2D& o) override { Add("Stay", o); }
    void OnTriggerExit2D(engine::BoxTrigger2D& o) override { Add("Exit", o); }

private:
    void Add(const char* kind, engine::BoxTrigger2D& o) {
        std::string line = kind;
        line.append(":").append(o.GetNode().Name());
        seen.push_back(line);
    }
};

struct TriggerTest : testing::Test {
    TriggerTest() {
        h.Engine().RegisterScene("S", 0, [](engine::Scene& s) { s.CreateRoot("Root"); });
        h.Boot("S");
        a = &Box("A", {0, 0});
        b = &Box("B", {200, 0});
    }
    engine::Node& Box(const std::string& name, engine::Vec2 at, engine::Vec2 size = {100, 100}) {
        engine::Node& n = h.Get("Root").AddChild(name);
        n.transform.localPosition = {at.x, at.y, 0};
        n.AddComponent<engine::BoxTrigger2D>().size = size;
        n.AddComponent<Contacts>();
        return n;
    }
    // Hands back the log itself, so callers can clear it; the node must carry a Contacts.
    std::vector<std::string>& Seen(engine::Node* n) { return n->GetComponent<Contacts>()->seen; }
    support::Harness h;
    engine::Node* a = nullptr;
    engine::Node* b = nullptr;
};

TEST_F(TriggerTest, StartKeepAndEndAreHeardOnBothNodes) {
    h.Step();
    EXPECT_THAT(Seen(a), IsEmpty());
    // A spans -50..50 and B now 10..110, an overlap of 40 units. At 300 B spans 250..350 and is
    // clear again.
    b->transform.localPosition.x = 60;
    h.Step(3);
    EXPECT_THAT(Seen(a), ElementsAre("Enter:B", "Stay:B", "Stay:B"));
    EXPECT_THAT(Seen(b), ElementsAre("Enter:A", "Stay:A", "Stay:A"));
    b->transform.localPosition.x = 300;
    h.Step(2);
    EXPECT_THAT(Seen(a), ElementsAre("Enter:B", "Stay:B", "Stay:B", "Exit:B"));
    EXPECT_THAT(Seen(b).back(), "Exit:A");
}

TEST_F(TriggerTest, TouchingEdgesDoNotOverlap) {
    struct Case {
        engine::Vec2 bAt;
        bool overlaps;
    };
    // With both boxes 100 wide, centres 100 apart share an edge at 50 and do not count; at 99.5
    // they overlap by half a unit and do.
    const Case cases[] = {
        {{100, 0}, false},    // right edge on left edge
        {{0, 100}, false},    // top on bottom
        {{100, 100}, false},  // corners
        {{99.5f, 0}, true},  {{60, 99}, true},
    };
    for (const Case& c : cases) {
        b->transform.localPosition = {c.bAt.x, c.bAt.y, 0};
        Seen(a).clear();
        h.Step();
        EXPECT_EQ(!Seen(a).empty(), c.overlaps) << c.bAt.x << "," << c.bAt.y;
        // Part the boxes so the next case starts without a contact. The exit this logs is cleared
        // early in the next pass.
        b->transform.localPosition = {500, 500, 0};
        h.Step();
    }
}

TEST_F(TriggerTest, DisableHideAndDestroyEndContactsAtOnce) {
    enum class How { Disable, HideSelf, HideParent, Destroy };
    for (How how : {How::Disable, How::HideSelf, How::HideParent, How::Destroy}) {
        engine::Node& holder = h.Get("Root").AddChild("Holder");
        engine::Node& c = holder.AddChild("C");
        c.AddComponent<engine::BoxTrigger2D>();
        c.AddComponent<Contacts>();
        // C sits at the origin on top of A, so this step logs an enter, which is cleared to leave
        // just what the stop itself causes.
        h.Step();
        Seen(a).clear();
        switch (how) {
            case How::Disable:
                c.GetComponent<engine::BoxTrigger2D>()->SetEnabled(false);
                break;
            case How::HideSelf:
                c.SetActive(false);
                break;
            case How::HideParent:
                holder.SetActive(false);
                break;
            case How::Destroy:
                holder.Destroy();
                break;
        }
        // The exit is checked before stepping: it must arrive inside the call, even on a node that
        // has just been hidden. A destroyed node is left out because its removal waits for the end
        // of the frame.
        if (how != How::Destroy) {
            EXPECT_THAT(Seen(&c).back(), "Exit:A");
        }
        h.Step();
        if (how == How::Destroy)  // deferred: one more step of contact, then the end
            EXPECT_THAT(Seen(a), ElementsAre("Stay:C", "Exit:C"));
        else
            EXPECT_THAT(Seen(a), ElementsAre("Exit:C")) << static_cast<int>(how);
        // Enabling again counts as a new contact, so it begins with an enter and not a stay.
        if (how == How::Disable) {
            c.GetComponent<engine::BoxTrigger2D>()->SetEnabled(true);
            h.Step();
            EXPECT_THAT(Seen(a).back(), "Enter:C");
        }
        if (h.Find("Holder")) h.Get("Holder").Destroy();
        h.Step();
        Seen(a).clear();
    }
}

TEST_F(TriggerTest, BoxesFollowScaleAndOffset) {
    engine::Node& parent = h.Get("Root").AddChild("Scaled");
    parent.transform.localScale = {0.5f, 0.5f, 1};
    engine::Node& small = parent.AddChild("Small");
    small.transform.localPosition = {200, 0, 0};  // canvas x = 100
    auto& box = small.AddComponent<engine::BoxTrigger2D>();
    box.offset = {0, 0};
    small.AddComponent<Contacts>();
    h.Step();
    EXPECT_THAT(Seen(a), IsEmpty());  // spans 75..125, A spans -50..50
    // The parent's scale applies to the offset too: -60 * 0.5 moves the centre from 100 to 70, and
    // the box is 50 wide.
    box.offset = {-60, 0};            // now 45..95 in canvas units
    h.Step();
    EXPECT_THAT(Seen(a), ElementsAre("Enter:Small"));
}

TEST_F(TriggerTest, ManyBoxesGiveTheSamePairsAsTheBruteForceTest) {
    platform::SeededRandom rnd(7);
    std::vector<engine::Node*> nodes{a, b};
    for (int i = 0; i < 150; ++i)
        nodes.push_back(&Box(std::string("N").append(std::to_string(i)),
                             {rnd.Range(-500.0f, 500.0f), rnd.Range(-800.0f, 800.0f)},
                             {rnd.Range(10.0f, 150.0f), rnd.Range(10.0f, 150.0f)}));
    h.Step();
    // Both sets hold ordered pairs, such as (A, B) and (B, A), since two overlapping boxes hear of
    // one another.
    std::set<std::pair<std::string, std::string>> expected, got;
    for (engine::Node* p : nodes)
        for (engine::Node* q : nodes) {
            if (p == q) continue;
            float bp[4], bq[4];
            p->GetComponent<engine::BoxTrigger2D>()->WorldBounds(bp);
            q->GetComponent<engine::BoxTrigger2D>()->WorldBounds(bq);
            // Indices 0 and 2 are the low and high ends on one axis, 1 and 3 on the other. Strict
            // comparison matches the rule that touching edges do not overlap.
            if (bp[0] < bq[2] && bq[0] < bp[2] && bp[1] < bq[3] && bq[1] < bp[3])
                expected.insert({p->Name(), q->Name()});
        }
    for (engine::Node* p : nodes)
        for (const std::string& s : Seen(p)) got.insert({p->Name(), s.substr(s.find(':') + 1)});
    // Guards against a layout with so few contacts that two nearly empty sets would agree.
    EXPECT_GT(expected.size(), 20u);
    EXPECT_EQ(got, expected);
}

}  // namespace
