/*
 * Checks how pointer input becomes down, up, tap and drag calls on components. A press finds the
 * topmost active raycast target under the point, then searches from that node up through its
 * ancestors for an enabled component that handles the event. Moving ten units or more turns the
 * gesture into a drag, which rules out the tap. The handler classes write lines such as
 * "Front:tap" into the fixture's log, and positions are in canvas units with the origin at the
 * centre, except where a test maps screen points.
 */
#include "engine/pointer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "tests/support/harness.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Handles every pointer event and journals it with its node's name.
class Handler : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IDragHandler,
                public engine::IEndDragHandler {
public:
    // Stores a pointer to the caller's log, so the log has to exist for as long as events can
    // arrive.
    explicit Handler(std::vector<std::string>& log) : _log(&log) {}
    // The node that was hit, which may be a descendant of the node that carries this handler.
    engine::Node* lastPressed = nullptr;
    void OnPointerDown(const engine::PointerEvent& e) override {
        lastPressed = e.pressedNode;
        Add("down");
    }
    void OnPointerUp(const engine::PointerEvent&) override { Add("up"); }
    void OnPointerClick(const engine::PointerEvent&) override { Add("tap"); }
    void OnBeginDrag(const engine::PointerEvent&) override { Add("begin"); }
    void OnDrag(const engine::PointerEvent&) override { Add("drag"); }
    void OnEndDrag(const engine::PointerEvent&) override { Add("end"); }

private:
    void Add(const char* what) {
        std::string line = GetNode().Name();
        line.append(":").append(what);
        _log->push_back(line);
    }
    std::vector<std::string>* _log;
};

// Only taps.
class TapOnly : public engine::Component, public engine::IPointerClickHandler {
public:
    explicit TapOnly(std::vector<std::string>& log) : _log(&log) {}
    void OnPointerClick(const engine::PointerEvent&) override {
        std::string line = GetNode().Name();
        _log->push_back(line.append(":tap"));
    }

private:
    std::vector<std::string>* _log;
};

// Only press and release.
class PressOnly : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    explicit PressOnly(std::vector<std::string>& log) : _log(&log) {}
    // The fixed name fits the one test that uses this class, where it sits on the row; DragOnly
    // names the list in the same way.
    void OnPointerDown(const engine::PointerEvent&) override { _log->push_back("Row:down"); }
    void OnPointerUp(const engine::PointerEvent&) override { _log->push_back("Row:up"); }

private:
    std::vector<std::string>* _log;
};

// Only drags.
class DragOnly : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    explicit DragOnly(std::vector<std::string>& log) : _log(&log) {}
    void OnBeginDrag(const engine::PointerEvent&) override { _log->push_back("List:begin"); }
    void OnDrag(const engine::PointerEvent&) override { _log->push_back("List:drag"); }
    void OnEndDrag(const engine::PointerEvent&) override { _log->push_back("List:end"); }

private:
    std::vector<std::string>* _log;
};

struct PointerTest : testing::Test {
    PointerTest() {
        h.Engine().RegisterScene("S", 0, [](engine::Scene& s) { s.CreateRoot("Canvas"); });
        h.Boot("S");
    }
    // Builds something that can be hit: the Image makes the node a raycast target. Passing false
    // for handler leaves the node without one, so a test can add a narrower class or let an
    // ancestor answer.
    engine::Node& Button(engine::Node& parent, const std::string& name, engine::Vec2 at,
                         bool handler = true) {
        engine::Node& n = parent.AddChild(name);
        n.transform.localPosition = {at.x, at.y, 0};
        n.AddComponent<engine::Image>();
        if (handler) n.AddComponent<Handler>(log);
        return n;
    }
    engine::Node& Canvas() { return h.Get("Canvas"); }
    support::Harness h;
    std::vector<std::string> log;
};

TEST_F(PointerTest, TopmostHitFirstSkippingHiddenAndNonTargets) {
    Button(Canvas(), "Back", {0, 0});
    // Added later, so it lies in front of Back; the two overlap at x = 10, where the taps land.
    engine::Node& front = Button(Canvas(), "Front", {20, 0});
    h.Tap({10, 0});
    EXPECT_THAT(log, ElementsAre("Front:down", "Front:up", "Front:tap"));
    log.clear();
    // Front stays active but no longer takes hits, so the same tap falls through to Back.
    front.GetComponent<engine::Image>()->raycastTarget = false;
    h.Tap({10, 0});
    EXPECT_THAT(log, ElementsAre("Back:down", "Back:up", "Back:tap"));
    log.clear();
    front.GetComponent<engine::Image>()->raycastTarget = true;
    front.SetActive(false);
    h.Tap({10, 0});
    EXPECT_THAT(log, ElementsAre("Back:down", "Back:up", "Back:tap"));
    log.clear();
    // Front is active and a raycast target again, so sibling order alone decides the last tap.
    front.SetActive(true);
    front.SetAsFirstSibling();  // now drawn behind
    h.Tap({10, 0});
    EXPECT_THAT(log, ElementsAre("Back:down", "Back:up", "Back:tap"));
}

TEST_F(PointerTest, HandlersAreFoundUpTheAncestorChain) {
    engine::Node& card = Button(Canvas(), "Card", {0, 0});
    engine::Node& icon = Button(card, "Icon", {0, 0}, false);
    icon.transform.size = {20, 20};
    // The icon is hit first, being a child drawn over the card, but it has no handler, so the
    // search climbs to the card.
    h.Tap({0, 0});
    EXPECT_THAT(log, ElementsAre("Card:down", "Card:up", "Card:tap"));
    EXPECT_EQ(card.GetComponent<Handler>()->lastPressed, &icon);
}

TEST_F(PointerTest, TapVersusDragAtTenUnits) {
    struct Case {
        float move;
        bool drag;
    };
    for (const Case c : {Case{0, false}, Case{9.5f, false}, Case{10, true}, Case{40, true}}) {
        engine::Node& piece = Button(Canvas(), "Piece", {0, 0});
        // Large enough that even the longest move, to (24, 32), ends on the piece, so distance
        // alone separates tap from drag.
        piece.transform.size = {200, 200};
        log.clear();
        h.Press({0, 0});
        // The factors 0.6 and 0.8 make the length of the move equal to c.move: for 10 it goes to
        // (6, 8), and the root of 36 + 64 is 10. Neither axis reaches ten by itself, so a check
        // per axis would miss this drag.
        h.Move({c.move * 0.6f, c.move * 0.8f});
        h.Release({c.move * 0.6f, c.move * 0.8f});
        // The move that starts a drag reports both begin and a first drag step, and on release up
        // comes before end.
        if (c.drag)
            EXPECT_THAT(log, ElementsAre("Piece:down", "Piece:begin", "Piece:drag", "Piece:up",
                                         "Piece:end"))
                << c.move;
        else
            EXPECT_THAT(log, ElementsAre("Piece:down", "Piece:up", "Piece:tap")) << c.move;
        piece.Destroy();
        // Destroying is deferred to the end of the frame; without this step the old piece would
        // still be there when the next case adds its own.
        h.Step();
    }
}

TEST_F(PointerTest, DragStaysWithTheHandlerThatBeganIt) {
    Button(Canvas(), "Piece", {0, 0});
    Button(Canvas(), "Other", {300, 0});
    h.Press({0, 0});
    // This move passes the threshold, so it gives begin and the first drag line; the next one adds
    // a drag line alone.
    h.Move({150, 0});
    h.Move({300, 0});  // over Other now
    h.Release({300, 0});
    // Other would log every kind of event, so a line from it here would mean that the drag had
    // changed hands.
    EXPECT_THAT(log, ElementsAre("Piece:down", "Piece:begin", "Piece:drag", "Piece:drag",
                                 "Piece:up", "Piece:end"));
}

TEST_F(PointerTest, ReleaseOverAnotherHandlerIsNoTap) {
    engine::Node& left = Button(Canvas(), "Left", {-50, 0}, false);
    left.AddComponent<TapOnly>(log);
    engine::Node& right = Button(Canvas(), "Right", {50, 0}, false);
    right.AddComponent<TapOnly>(log);
    h.Press({-2, 0});
    h.Release({3, 0});  // 5 units: no drag, but over Right
    EXPECT_THAT(log, IsEmpty());
    // Right does respond when press and release both land on it, so the silence above comes from
    // crossing between the two targets.
    h.Tap({3, 0});
    EXPECT_THAT(log, ElementsAre("Right:tap"));
}

TEST_F(PointerTest, PressOnANodeThatDoesNotDragHandsTheDragToAnAncestor) {
    // The list drags; the row is pressed. The row is released when the drag begins.
    engine::Node& list = Button(Canvas(), "List", {0, 0}, false);
    list.transform.size = {400, 400};
    list.AddComponent<DragOnly>(log);
    engine::Node& row = Button(list, "Row", {0, 0}, false);
    row.AddComponent<PressOnly>(log);
    h.Press({0, 0});
    // Fifty units make this a drag. The row has no drag handler, so the search goes up to the
    // list.
    h.Move({0, 50});
    h.Release({0, 50});
    // The row gets its up at the moment the list takes over, so it is not left pressed, and the
    // real release brings it no second one.
    EXPECT_THAT(log, ElementsAre("Row:down", "List:begin", "Row:up", "List:drag", "List:end"));
}

TEST_F(PointerTest, DisabledHandlersAreSkipped) {
    engine::Node& parent = Button(Canvas(), "Parent", {0, 0});
    engine::Node& child = Button(parent, "Child", {0, 0});
    // The child is still hit, since its Image is untouched, but a disabled handler is passed over
    // and the parent answers.
    child.GetComponent<Handler>()->SetEnabled(false);
    h.Tap({0, 0});
    EXPECT_THAT(log, ElementsAre("Parent:down", "Parent:up", "Parent:tap"));
}

TEST_F(PointerTest, ScreenPointsMapThroughTheLetterbox) {
    // A 540 x 1200 window: the canvas is scaled by 0.5 and letterboxed top and bottom.
    h.Engine().SetScreenMapping({540, 1200});
    const engine::Vec2 centre = h.Engine().ScreenToCanvas({270, 600});
    EXPECT_NEAR(centre.x, 0, 1e-4);
    EXPECT_NEAR(centre.y, 0, 1e-4);
    // At scale 0.5 the canvas covers 540 x 960 of the window, leaving (1200 - 960) / 2 = 120 above
    // and below. This point is therefore the canvas corner: x is 0 / 0.5 - 540 = -540, and y is
    // +960 because canvas y points up while screen y points down.
    const engine::Vec2 topLeft = h.Engine().ScreenToCanvas({0, 120});
    EXPECT_NEAR(topLeft.x, -540, 1e-3);
    EXPECT_NEAR(topLeft.y, 960, 1e-3);
    engine::Node& b = Button(Canvas(), "B", {100, 200});
    b.transform.localRotation = 90;
    const engine::Vec2 local =
        h.Engine().ScreenToLocal(b, h.Engine().Mapping().CanvasToScreen({100, 230}));
    EXPECT_NEAR(local.x, 30, 1e-3);  // 30 up in canvas is +x after a quarter turn
    EXPECT_NEAR(local.y, 0, 1e-3);
    // These calls take screen points, so the canvas position is mapped out first and the engine
    // has to map it back to hit the button.
    h.Engine().PointerDown(0, h.Engine().Mapping().CanvasToScreen({100, 200}));
    h.Engine().PointerUp(0, h.Engine().Mapping().CanvasToScreen({100, 200}));
    h.Step();
    EXPECT_THAT(log, ElementsAre("B:down", "B:up", "B:tap"));
}

TEST_F(PointerTest, DestroyingThePressedNodeMidGestureIsSafe) {
    engine::Node& piece = Button(Canvas(), "Piece", {0, 0});
    h.Press({0, 0});
    piece.Destroy();
    // The step carries out the deferred destroy, so the move and the release below meet a gesture
    // whose pressed node is gone.
    h.Step();
    h.Move({50, 0});
    h.Release({50, 0});
    // Neither the drag nor an up is delivered, although the press had begun normally.
    EXPECT_THAT(log, ElementsAre("Piece:down"));
}

}  // namespace
