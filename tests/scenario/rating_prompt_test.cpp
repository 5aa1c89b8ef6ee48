// The rating prompt played with taps: stars, the reason boxes and the buttons of both popups.

#include "tests/rating/rating_fixture.h"

namespace tenfold::testing {
namespace {

// Plays the rating prompt by tapping nodes under Canvas/Rating and checks what shows, the events
// sent and the record. A low rating leads on to the reason popup, whose confirm button sends one
// event per ticked box and pays; the five-star path pays through the review flow instead. The
// record holds 5 keys before a reward, so a paid reward of 10 reads as 15.
class RatingPromptScenario : public RatingFixture {
protected:
    // Steps one frame after the tap, so the caller's checks see the state that frame leaves.
    void TapNode(const std::string& path) {
        h.Tap(h.CentreOf(h.Get("Canvas/Rating/" + path)));
        h.Step();
    }
};

TEST_F(RatingPromptScenario, TwoStarsAndTwoReasonsTappedThroughBothPopups) {
    Open();
    TapNode("RatingPopup/Star2");
    EXPECT_EQ(Manager().Star(), 2);
    EXPECT_FALSE(Shown("RatingPopup/Star3/Fill"));
    EXPECT_TRUE(Shown("RatingPopup/Star3/NoFill"));
    TapNode("RatingPopup/ConfirmButton");
    h.StepSeconds(1.3);
    ASSERT_TRUE(Shown("RatingReasonPopup"));
    TapNode("RatingReasonPopup/TooManyAds");
    TapNode("RatingReasonPopup/BadExperience");
    EXPECT_TRUE(Shown("RatingReasonPopup/TooManyAds/Box/Checked"));
    EXPECT_FALSE(Shown("RatingReasonPopup/TooManyAds/Box/UnCheck"));
    TapNode("RatingReasonPopup/ReasonConfirmButton");
    EXPECT_FALSE(Shown("RatingReasonPopup"));
    EXPECT_FALSE(Shown("DimBackground"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"bad_reason_rating_rating_too_many_ads",
                                                  "bad_reason_rating_rating_bad_experience"}));
    EXPECT_EQ(Data().keys, 15);
    EXPECT_TRUE(Data().isRated);
}

TEST_F(RatingPromptScenario, TheRateButtonWithFiveStarsGoesThroughTheReviewAndPays) {
    Open();
    // No star is tapped first: the prompt opens with five already chosen.
    TapNode("RatingPopup/ConfirmButton");
    h.Step(6);
    EXPECT_TRUE(h.Log().Contains("In-app review: review flow completed"));
    EXPECT_EQ(keyAnimations, std::vector<int>{10});
    EXPECT_EQ(Data().keys, 15);
    EXPECT_TRUE(Data().isRated);
}

TEST_F(RatingPromptScenario, TheLaterButtonsCloseWithoutKeys) {
    Open();
    TapNode("RatingPopup/LaterButton");
    EXPECT_FALSE(Shown("RatingPopup"));
    EXPECT_EQ(Data().numberLaterClick, 1);
    EXPECT_FALSE(Data().isRated);
    // Putting the prompt off left isRated false; confirming one star below sets it even though the
    // reasons are put off, without paying keys.
    Open();
    TapNode("RatingPopup/Star1");
    TapNode("RatingPopup/ConfirmButton");
    h.StepSeconds(1.3);
    TapNode("RatingReasonPopup/ReasonLaterButton");
    EXPECT_FALSE(Shown("RatingReasonPopup"));
    EXPECT_TRUE(Data().isRated);
    EXPECT_EQ(Data().keys, 5);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
}  // namespace tenfold::testing
