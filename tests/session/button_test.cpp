// The generic buttons: pressed look, the order of a tap's effects, the shared press effect and
// the toggle's one-tap rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "tests/support/harness.h"
#include "ui/common_button.h"
#include "ui/toggle_button.h"

namespace tenfold {
namespace {

// A button node with its two looks, both hit-testable.
template <class Button>
Button& AddButton(engine::Node& parent, const std::string& name, engine::Vec2 at) {
    engine::Node& node = parent.AddChild(name);
    node.transform.localPosition = {at.x, at.y, 0};
    node.transform.size = {200, 120};
    auto& button = node.AddComponent<Button>();
    // Both looks fill the whole button, so swapping them does not change the area that takes the
    // pointer. Only the normal one starts active.
    auto look = [&](const char* lookName, bool shown) {
        engine::Node& n = node.AddChild(lookName);
        n.transform.size = {200, 120};
        n.SetActive(shown);
        return &n.AddComponent<engine::Image>();
    };
    button.normalImage = look("Normal", true);
    button.clickedImage = look("Clicked", false);
    return button;
}

class Buttons : public ::testing::Test {
protected:
    // The centres are 600 apart and each button is 200 wide, so a pointer on one never touches the
    // other.
    static constexpr engine::Vec2 kCommon{-300, 0};
    static constexpr engine::Vec2 kToggle{300, 0};

    Buttons()
        : h([](engine::Engine& e) {
              e.RegisterScene("Buttons", 0, [](engine::Scene& scene) {
                  engine::Node& root = scene.CreateRoot("Root");
                  root.transform.size = {1080, 1920};
                  AddButton<CommonButton>(root, "Common", kCommon);
                  AddButton<ToggleButton>(root, "Toggle", kToggle);
              });
          }) {
        subs.Add(GameEvents::PlaySound, [this](const std::string& name, float, bool) {
            journal.push_back("sound:" + name);
        });
    }
    // The components exist only once Boot has loaded the scene, so the pointers are fetched here
    // and not in the constructor. The actions are added after that.
    void SetUp() override {
        ASSERT_TRUE(h.Boot("Buttons"));
        common = h.Get("Root/Common").GetComponent<CommonButton>();
        toggle = h.Get("Root/Toggle").GetComponent<ToggleButton>();
        // Each action notes whether the press effect had already started.
        for (auto* actions : {&common->onClick, &toggle->onClick})
            actions->push_back([this, actions] {
                // The captured pointer is the address of the button's own onClick list, so
                // comparing it tells which button is acting.
                engine::Node& node =
                    actions == &common->onClick ? common->GetNode() : toggle->GetNode();
                // The tween is looked up while the action runs: a press effect started only after
                // the actions would be noted as plain "action".
                journal.push_back(h.Engine().Tweens().IsTweening(node) ? "action+effect"
                                                                       : "action");
            });
    }
    bool Shown(const char* path) { return h.Get(path).ActiveSelf(); }
    bool Punching(engine::Node& node) { return h.Engine().Tweens().IsTweening(node); }

    support::Harness h;
    engine::Subscriptions subs;
    std::vector<std::string> journal;
    CommonButton* common = nullptr;
    ToggleButton* toggle = nullptr;
};

TEST_F(Buttons, ACommonButtonShowsItsPressedLookWhileHeldThenClicksAndActs) {
    h.Press(kCommon);
    EXPECT_EQ(common->GetState(), CommonButton::State::Pressed);
    EXPECT_TRUE(Shown("Root/Common/Clicked"));
    EXPECT_FALSE(Shown("Root/Common/Normal"));
    EXPECT_TRUE(journal.empty());

    h.Release(kCommon);
    EXPECT_EQ(common->GetState(), CommonButton::State::Normal);
    EXPECT_TRUE(Shown("Root/Common/Normal"));
    EXPECT_FALSE(Shown("Root/Common/Clicked"));
    // The sound comes before the action here; the toggle button does it the other way round.
    EXPECT_EQ(journal, (std::vector<std::string>{"sound:Button", "action+effect"}));

    // Pressed and dragged away: the look comes back, and there is no tap.
    journal.clear();
    // The move of 400 is more than the button's height of 120, so the release lands outside it.
    // The empty journal rules out the click sound as well as the action.
    h.Drag(kCommon, {kCommon.x, kCommon.y + 400});
    EXPECT_TRUE(Shown("Root/Common/Normal"));
    EXPECT_TRUE(journal.empty());
}

TEST_F(Buttons, ThePressEffectNeverRunsTwiceAtOnceAndEndsAtTheNormalSize) {
    engine::Node& node = common->GetNode();
    h.Tap(kCommon);
    // A tenth of a second is six frames, which leaves the effect still under way when the second
    // tap comes.
    h.StepSeconds(0.1);
    EXPECT_NE(node.transform.localScale.x, 1.0f);
    h.Tap(kCommon);  // during the effect: clicks and acts, no second punch
    // Two entries for each tap, a sound and an action, so the running effect blocks only another
    // effect.
    EXPECT_EQ(journal.size(), 4u);
    h.StepSeconds(0.15);
    // Counted from the first release, 18 frames (0.3 s) have run: one in that release, six, two in
    // the second tap and nine. An effect restarted by the second tap would have had only ten, so
    // this also catches a restart.
    EXPECT_FALSE(Punching(node));
    EXPECT_FLOAT_EQ(node.transform.localScale.x, 1.0f);
    h.Tap(kCommon);
    EXPECT_TRUE(Punching(node)) << "a tap after the effect starts a new one";

    // Hidden mid-punch: shown again at its normal size and ready for the next effect.
    h.StepSeconds(0.25);
    // The quarter second before this lets the previous effect finish, so this tap starts a fresh
    // one to interrupt.
    h.Tap(kCommon);
    h.Step(2);
    node.SetActive(false);
    h.Step();
    node.SetActive(true);
    // No frame runs between showing the node and this check, so the scale must already be back by
    // then.
    EXPECT_FLOAT_EQ(node.transform.localScale.x, 1.0f);
    h.Tap(kCommon);
    // An effect still counted as running after the hide would have blocked this one.
    EXPECT_TRUE(Punching(node));
}

TEST_F(Buttons, AToggleButtonAnswersOneTapUntilReset) {
    h.Tap(kToggle);
    EXPECT_EQ(toggle->GetState(), ToggleButton::State::Clicked);
    // The action runs before the click sound, yet the effect has already started by then.
    EXPECT_EQ(journal, (std::vector<std::string>{"action+effect", "sound:Button"}));
    EXPECT_TRUE(Shown("Root/Toggle/Clicked"));
    EXPECT_FALSE(Shown("Root/Toggle/Normal"));

    // The first effect must be over before the second tap, or the Punching check below could not
    // tell an old effect from a new one.
    h.StepSeconds(0.5);
    journal.clear();
    h.Tap(kToggle);
    EXPECT_TRUE(journal.empty()) << "a second tap does nothing at all, not even the click";
    EXPECT_FALSE(Punching(toggle->GetNode()));

    toggle->Reset();
    // Reset takes effect at once: state and looks are checked without stepping a frame.
    EXPECT_EQ(toggle->GetState(), ToggleButton::State::Normal);
    EXPECT_TRUE(Shown("Root/Toggle/Normal"));
    EXPECT_FALSE(Shown("Root/Toggle/Clicked"));
    h.Tap(kToggle);
    EXPECT_EQ(journal, (std::vector<std::string>{"action+effect", "sound:Button"}));
}

}  // namespace
}  // namespace tenfold
