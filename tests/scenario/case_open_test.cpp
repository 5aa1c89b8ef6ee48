// The two case panels: the home screen's key bar, case button and opening, and the game
// screen's case button and opening. Keys for rotations at the tap; the animation only shows it.

#include <algorithm>
#include <string>

#include "economy/case_button.h"
#include "economy/home_case_button.h"
#include "engine/graphic.h"
#include "tests/scenario/progress_support.h"

namespace tenfold::testing {
namespace {

constexpr const char* kHomeBar = "Canvas/HomeCase/KeyProgress";
constexpr const char* kHomeButton = "Canvas/HomeCase/HomeCaseButton";
constexpr const char* kGameButton = "Canvas/CasePanel/CaseButton";

class CaseOpen : public ProgressScenario {
protected:
    HomeCaseButton& HomeButton() { return *h.Get(kHomeButton).GetComponent<HomeCaseButton>(); }
    CaseButton& GameButton() { return *h.Get(kGameButton).GetComponent<CaseButton>(); }
};

struct HomeBarCase {
    const char* name;
    std::int64_t keys;
    std::int32_t price;
    float bar;
    bool lit;
};

class CaseHomeBar : public CaseOpen, public ::testing::WithParamInterface<HomeBarCase> {};

TEST_P(CaseHomeBar, ShowsKeysAgainstThePrice) {
    const HomeBarCase& c = GetParam();
    GameData record = Record(0, c.keys);
    record.keysToOpenChest = c.price;
    const std::int32_t rotations = record.numberOfRotation;
    EnterWith(record, "Home");
    // A saved price below 1 would make cases free; it takes the default price when the
    // record is read.
    const std::int32_t price = c.price >= 1 ? c.price : 25;
    EXPECT_FLOAT_EQ(SliderOf(kHomeBar), c.bar);
    EXPECT_EQ(TextOf(std::string(kHomeBar) + "/NumberKeys"),
              std::to_string(c.keys) + "/" + std::to_string(price));
    EXPECT_EQ(h.Get("Canvas/HomeCase/LightBack").ActiveSelf(), c.lit);
    EXPECT_EQ(h.Get(std::string(kHomeButton) + "/LightFront").ActiveSelf(), c.lit);
    EXPECT_EQ(h.Engine().Tweens().IsTweening(h.Get("Canvas/HomeCase/LightBack")), c.lit);
    TapNode(kHomeButton);
    const std::int64_t spent = c.lit ? price : 0;
    EXPECT_EQ(Data().keys, c.keys - spent);
    EXPECT_EQ(Data().numberOfRotation, rotations + (c.lit ? 5 : 0));
    EXPECT_EQ(Count("Button"), c.lit ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, CaseHomeBar,
                         ::testing::Values(HomeBarCase{"None", 0, 25, 0.0f, false},
                                           HomeBarCase{"OneShort", 24, 25, 0.96f, false},
                                           HomeBarCase{"Exact", 25, 25, 1.0f, true},
                                           HomeBarCase{"More", 60, 25, 1.0f, true},
                                           HomeBarCase{"FreePrice", 10, 0, 0.4f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaseOpen, HomeOpeningBlocksAndRefreshesAtOnce) {
    EnterWith(Record(0, 60), "Home");
    TapNode(kHomeButton);
    // Taken, saved and shown at the tap.
    EXPECT_EQ(Data().keys, 35);
    EXPECT_EQ(Stored()->keys, 35);
    EXPECT_EQ(Stored()->numberOfRotation, Data().numberOfRotation);
    EXPECT_EQ(TextOf(std::string(kHomeBar) + "/NumberKeys"), "35/25");
    EXPECT_FLOAT_EQ(SliderOf(kHomeBar), 1.0f);
    EXPECT_EQ(popups, std::vector<bool>{true});
    EXPECT_FALSE(HomeButton().CanClickCase());
    EXPECT_FALSE(h.Get(std::string(kHomeButton) + "/LightFront").ActiveSelf());
    ASSERT_NE(h.Find("Canvas/OpenCase/Dim"), nullptr);

    h.StepSeconds(0.5);
    HomeButton().OnPress();  // a second tap during the opening
    EXPECT_EQ(Data().keys, 35);

    h.StepSeconds(0.8);  // landed at 1.2 s
    EXPECT_EQ(Count("Reward"), 1);
    EXPECT_EQ(TextOf("Canvas/OpenCase/RotateLabel"), "+5");
    h.StepSeconds(2.5);  // gone at 3.5 s
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.Find("Canvas/OpenCase/CaseCopy"), nullptr);
    EXPECT_EQ(h.Find("Canvas/OpenCase/Dim"), nullptr);
    EXPECT_EQ(h.Find("Canvas/OpenCase/RotateLabel"), nullptr);
    EXPECT_TRUE(h.Get(std::string(kHomeButton) + "/LightFront").ActiveSelf());

    TapNode(kHomeButton);  // the second case
    EXPECT_EQ(Data().keys, 10);
    EXPECT_FLOAT_EQ(SliderOf(kHomeBar), 0.4f);
    EXPECT_FALSE(h.Get("Canvas/HomeCase/LightBack").ActiveSelf());
}

TEST_F(CaseOpen, HomeButtonWaitsForOtherPopups) {
    EnterWith(Record(0, 25), "Home");
    GameEvents::OnPopupShow(true);
    EXPECT_FALSE(h.Get(std::string(kHomeButton) + "/LightFront").ActiveSelf());
    HomeButton().OnPress();
    EXPECT_EQ(Data().keys, 25);
    GameEvents::OnPopupShow(false);
    HomeButton().OnPress();
    EXPECT_EQ(Data().keys, 0);
}

TEST_F(CaseOpen, GameLabelWaitsForTheOpening) {
    EnterWith(Record(0, 25), "Game");
    const std::string label = std::string(kGameButton) + "/KeyNumber";
    EXPECT_EQ(TextOf(label), "Keys: 25/25");
    EXPECT_TRUE(h.Get("Canvas/CasePanel/CaseLight").ActiveSelf());
    const std::int32_t rotations = Data().numberOfRotation;

    TapNode(kGameButton);
    EXPECT_EQ(Data().keys, 0);
    EXPECT_EQ(Stored()->keys, 0);
    EXPECT_EQ(Data().numberOfRotation, rotations + 5);
    EXPECT_EQ(Count("Button"), 1);
    EXPECT_FALSE(GameButton().CanClickCase());
    EXPECT_TRUE(popups.empty());  // the game panel blocks only itself

    h.StepSeconds(1.0);
    EXPECT_EQ(TextOf(label), "Keys: 25/25");
    EXPECT_EQ(keyChanges, 0);
    Data().keys = 30;  // even with keys again, a tap waits for the end
    GameButton().OnPress();
    EXPECT_EQ(Data().keys, 30);
    Data().keys = 0;

    h.StepSeconds(2.6);  // ends at 3.5 s
    EXPECT_EQ(Count("Reward"), 1);
    EXPECT_EQ(TextOf(label), "Keys: 0/25");
    EXPECT_EQ(keyChanges, 1);
    EXPECT_EQ(rotateChanges, 1);
    EXPECT_TRUE(GameButton().CanClickCase());
    EXPECT_FALSE(h.Get("Canvas/CasePanel/CaseLight").ActiveSelf());
    EXPECT_EQ(h.Find("Canvas/OpenCase/CaseCopy"), nullptr);
    EXPECT_EQ(h.Find("Canvas/OpenCase/Dim"), nullptr);
}

// The case that flies is the one on the button: at no frame of the opening are two drawn.
TEST_F(CaseOpen, EachPanelDrawsOneCaseThroughItsOpening) {
    struct Panel {
        const char* scene;
        const char* button;
        const char* restingCase;
    };
    for (const Panel p : {Panel{"Home", kHomeButton, kHomeButton},
                          Panel{"Game", kGameButton, "Canvas/CasePanel/CaseButton/Icon"}}) {
        SCOPED_TRACE(p.scene);
        EnterWith(Record(0, 25), p.scene);
        const engine::Graphic& resting = *h.Get(p.restingCase).GetGraphic();
        const auto drawn = [](const engine::Node* node) {
            const engine::Graphic* g = node ? node->GetGraphic() : nullptr;
            return g && node->ActiveInHierarchy() && g->Enabled() && g->color.a > 0;
        };
        TapNode(p.button);
        int framesWithTheCopy = 0;
        for (int frame = 0; frame < 4 * 60; ++frame) {
            h.Step();
            int cases = drawn(&resting.GetNode());
            if (engine::Node* copy = h.Find("Canvas/OpenCase/CaseCopy")) {
                const int copies =
                    drawn(copy->FindChild("ChestNotOpen")) || drawn(copy->FindChild("ChestOpened"));
                framesWithTheCopy += copies;
                cases += copies;
            }
            ASSERT_LE(cases, 1) << "frame " << frame;
        }
        EXPECT_GT(framesWithTheCopy, 60);
        EXPECT_EQ(h.Find("Canvas/OpenCase/CaseCopy"), nullptr);
        EXPECT_TRUE(drawn(&resting.GetNode())) << "back on its button";
    }
}

TEST_F(CaseOpen, GameButtonStaysDarkBelowThePrice) {
    EnterWith(Record(0, 24), "Game");
    EXPECT_EQ(TextOf(std::string(kGameButton) + "/KeyNumber"), "Keys: 24/25");
    EXPECT_FALSE(h.Get("Canvas/CasePanel/CaseLight").ActiveSelf());
    TapNode(kGameButton);
    EXPECT_EQ(Data().keys, 24);
    EXPECT_EQ(Count("Button"), 0);
}

// The button follows every change of the key count: a chest that brings the keys to the price
// lights it when its keys land, and a tap then opens a case.
TEST_F(CaseOpen, GameButtonLightsWhenAChestReachesThePrice) {
    EnterWith(Record(300, 24), "Game");
    const std::string label = std::string(kGameButton) + "/KeyNumber";
    EXPECT_EQ(TextOf(label), "Keys: 24/25");
    GameEvents::GetScore(50);  // the first chest: one key
    h.StepSeconds(2.0);        // its keys have landed
    EXPECT_EQ(TextOf(label), "Keys: 25/25");
    EXPECT_TRUE(h.Get("Canvas/CasePanel/CaseLight").ActiveSelf());
    EXPECT_TRUE(GameButton().IsCanOpenCase());
    h.StepSeconds(1.5);  // the chest is gone and the popup freed
    const std::int32_t rotations = Data().numberOfRotation;
    TapNode(kGameButton);
    EXPECT_EQ(Data().keys, 0);
    EXPECT_EQ(Data().numberOfRotation, rotations + 5);
}

TEST_F(CaseOpen, LeavingDuringTheOpeningKeepsThePurchase) {
    EnterWith(Record(0, 25), "Game");
    TapNode(kGameButton);
    h.StepSeconds(1.0);
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.StepSeconds(0.5);
    EXPECT_EQ(Stored()->keys, 0);
    EXPECT_EQ(TextOf(std::string(kHomeBar) + "/NumberKeys"), "0/25");
}

}  // namespace
}  // namespace tenfold::testing
