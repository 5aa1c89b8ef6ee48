// The rating prompt's handlers: the pop-in, the stars, the later answer, the reason popup with
// its analytics, the review flow's outcomes and the one-time reward.

#include <algorithm>
#include <string>
#include <vector>

#include "core/binary_data_stream.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "tests/rating/rating_fixture.h"

namespace tenfold::testing {
namespace {

using Strings = std::vector<std::string>;

class RatingManagerTest : public RatingFixture {
protected:
    /// Which stars are lit, e.g. "11000"; '?' where both or neither image shows.
    std::string Stars() {
        // Each star has a filled and an unfilled image, and exactly one of the two should be
        // active. Equal states therefore give '?', which matches no expected string and makes the
        // comparison fail.
        RatingManager& m = Manager();
        const engine::Image* fills[] = {m.star1Fill, m.star2Fill, m.star3Fill, m.star4Fill,
                                        m.star5Fill};
        const engine::Image* empty[] = {m.star1NoFill, m.star2NoFill, m.star3NoFill, m.star4NoFill,
                                        m.star5NoFill};
        std::string lit;
        for (int i = 0; i < 5; ++i) {
            const bool on = fills[i]->GetNode().ActiveSelf();
            lit += on == empty[i]->GetNode().ActiveSelf() ? '?' : (on ? '1' : '0');
        }
        return lit;
    }
    static bool SavedRated() {
        // This reads the stored data instead of the record in memory, so it is true only if the
        // rating was really saved. With nothing stored it is false.
        const auto saved = BinaryDataStream::Read(GameManager::gameDataKey);
        return saved && saved->isRated;
    }
    /// Opens the prompt, picks the stars and confirms.
    void ConfirmWith(int stars) {
        // Opening first waits out the pop-in. The confirm at the end then takes one of two ways:
        // one to three stars lead to the reason popup, four or five start the review flow.
        Open();
        RatingManager& manager = Manager();
        switch (stars) {
            case 1:
                manager.OnStar1Click();
                break;
            case 2:
                manager.OnStar2Click();
                break;
            case 3:
                manager.OnStar3Click();
                break;
            case 4:
                manager.OnStar4Click();
                break;
            default:
                manager.OnStar5Click();
                break;
        }
        Manager().OnConfirmClick();
    }
};

TEST_F(RatingManagerTest, ThePromptPopsInWithTheRewardAndFiveStars) {
    GameEvents::OnShowRatingPopup();
    EXPECT_EQ(popups, std::vector<bool>{true});
    EXPECT_EQ(Manager().keyNumber->text, "10 keys");
    EXPECT_EQ(Manager().Star(), 5);
    EXPECT_EQ(Stars(), "11111");
    // The small scale is set within the event call itself, so it can be checked before any step.
    // The popup objects are checked only after the first step.
    EXPECT_FLOAT_EQ(h.Get("Canvas/Rating/RatingPopup").transform.localScale.x, 0.01f);
    h.Step();
    EXPECT_TRUE(Shown("DimBackground"));
    EXPECT_TRUE(Shown("RatingPopup"));
    h.StepSeconds(1.25);
    EXPECT_FLOAT_EQ(h.Get("Canvas/Rating/RatingPopup").transform.localScale.x, 1.0f);
    EXPECT_FALSE(Shown("RatingReasonPopup"));
}

TEST_F(RatingManagerTest, TheKeyLabelFollowsTheRemoteValue) {
    // The label is built anew at each opening, so a changed value shows the next time. 10 comes
    // last, the value that the sums in the other tests count on.
    for (int keys : {25, 7, 10}) {
        GameManager::AdsConfigValues values{};
        // The slot is found by the field's name, so reordering the fields does not break the test.
        // The name has to be in the list, or the index would be the list's length, past its last
        // entry.
        values[static_cast<std::size_t>(std::find(GameManager::adsConfigFields.begin(),
                                                  GameManager::adsConfigFields.end(),
                                                  "keysAfterRatingCompleted") -
                                        GameManager::adsConfigFields.begin())] = keys;
        GameManager::UpdateAdsConfig(values);
        GameEvents::OnShowRatingPopup();
        EXPECT_EQ(Manager().keyNumber->text, std::to_string(keys) + " keys");
    }
}

TEST_F(RatingManagerTest, EachStarLightsItselfAndThoseBefore) {
    Open();
    // The clicks go 1, 3, 2, 4, 5 and not straight up. The step from 3 to 2 shows that a lower
    // choice also puts out the star above it.
    const struct {
        void (RatingManager::*click)();
        int star;
        const char* lit;
    } cases[] = {{&RatingManager::OnStar1Click, 1, "10000"},
                 {&RatingManager::OnStar3Click, 3, "11100"},
                 {&RatingManager::OnStar2Click, 2, "11000"},
                 {&RatingManager::OnStar4Click, 4, "11110"},
                 {&RatingManager::OnStar5Click, 5, "11111"}};
    for (const auto& c : cases) {
        (Manager().*c.click)();
        EXPECT_EQ(Manager().Star(), c.star);
        EXPECT_EQ(Stars(), c.lit);
    }
}

// The count lives in the game record and goes on across openings. The first two answers only raise
// it, and the third also sets isRated and saves, with no reward.
TEST_F(RatingManagerTest, TheThirdLaterAnswerMarksTheGameRatedWithoutKeys) {
    for (int i = 1; i <= 3; ++i) {
        Open();
        Manager().OnLaterClick();
        EXPECT_FALSE(Shown("DimBackground"));
        EXPECT_FALSE(Shown("RatingPopup"));
        EXPECT_EQ(Data().numberLaterClick, i);
        EXPECT_EQ(Data().isRated, i == 3);
    }
    EXPECT_TRUE(SavedRated());
    // Each round adds one true for the opening and one false for the answer.
    EXPECT_EQ(popups, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(Data().keys, 5);
    EXPECT_TRUE(keyAnimations.empty());
    EXPECT_EQ(keyChanges, 0);
}

TEST_F(RatingManagerTest, OneStarWithoutReasonsPaysOnceAndSendsNothing) {
    ConfirmWith(1);
    EXPECT_FALSE(Shown("RatingPopup"));
    // The reason popup needs a step before it shows, so right after the confirm only the closing
    // of the first popup can be checked.
    h.Step();
    // The dim layer comes back with the reason popup.
    EXPECT_TRUE(Shown("DimBackground"));
    EXPECT_TRUE(Shown("RatingReasonPopup"));
    h.StepSeconds(1.3);
    Manager().OnReasonConfirmClick();
    EXPECT_FALSE(Shown("DimBackground"));
    EXPECT_FALSE(Shown("RatingReasonPopup"));
    // With no reason ticked there is no event to send, yet the handler still logs its own name and
    // pays the reward.
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(h.Log().Contains("LogBadReasonRating"));
    // The reward of 10 goes on top of the starting 5. The animation event comes first and carries
    // the amount added, and the key change follows with the new total.
    EXPECT_EQ(Data().keys, 15);
    EXPECT_EQ(order, (Strings{"animation", "keys 15"}));
    EXPECT_EQ(keyAnimations, std::vector<int>{10});
    EXPECT_TRUE(Data().isRated);
    EXPECT_TRUE(SavedRated());
    // There is no false between the two openings: going from the stars to the reasons counts as
    // one popup staying up, and only the last confirm closes it.
    EXPECT_EQ(popups, (std::vector<bool>{true, true, false}));
}

TEST_F(RatingManagerTest, ReasonsKeepTheTickingOrderAndAreSentOneEventEach) {
    ConfirmWith(3);
    h.StepSeconds(1.3);
    RatingManager& m = Manager();
    // Bugs are ticked before the bad experience, and the list and the events have to keep that
    // order. The ads reason is ticked and then taken out again, which must not disturb the other
    // two.
    m.OnTooManyBugsClick();
    m.OnBadExperienceClick();
    m.OnTooManyAdsClick();
    m.OnTooManyAdsClick();  // ticked and unticked: as before
    EXPECT_EQ(m.reasons, (Strings{"rating_too_many_bugs", "rating_bad_experience"}));
    // As with the stars, each reason has a pair of images, and exactly one of the pair is active.
    EXPECT_TRUE(m.tooManyBugsChecked->GetNode().ActiveSelf());
    EXPECT_FALSE(m.tooManyBugsUnCheck->GetNode().ActiveSelf());
    EXPECT_FALSE(m.tooManyAdsChecked->GetNode().ActiveSelf());
    EXPECT_TRUE(m.tooManyAdsUnCheck->GetNode().ActiveSelf());
    m.OnReasonConfirmClick();
    // The event name is "bad_reason_rating_" followed by the reason. The reason itself starts with
    // "rating_", which is why the word appears twice.
    EXPECT_EQ(Events(), (Strings{"bad_reason_rating_rating_too_many_bugs",
                                 "bad_reason_rating_rating_bad_experience"}));
    EXPECT_EQ(Data().keys, 15);
}

TEST_F(RatingManagerTest, ReasonLaterDropsTheReasonsAndRatesWithoutKeys) {
    ConfirmWith(2);
    h.StepSeconds(1.3);
    // A reason is ticked first, so the empty list below shows that the later button clears it and
    // not that nothing was chosen.
    Manager().OnTooManyAdsClick();
    Manager().OnReasonLaterClick();
    EXPECT_TRUE(Manager().reasons.empty());
    EXPECT_FALSE(Shown("RatingReasonPopup"));
    EXPECT_FALSE(Shown("DimBackground"));
    EXPECT_TRUE(Events().empty());
    // The later answer in the reason popup sets isRated at once, without the three tries that the
    // first popup allows, and the keys stay at 5.
    EXPECT_EQ(Data().keys, 5);
    EXPECT_TRUE(Data().isRated);
    EXPECT_EQ(popups, (std::vector<bool>{true, true, false}));
}

// rated is the expected outcome, and the expected keys, event order and saved state follow from
// it.
struct ReviewCase {
    const char* name;
    int stars;
    bool failRequest;
    bool failLaunch;
    bool rated;
};

class RatingReview : public RatingManagerTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(RatingReview, AGoodRatingRunsTheReviewAndOnlyACompleteFlowPays) {
    const ReviewCase& c = GetParam();
    // The outcome has to be set before the confirm, because the confirm already sends the request.
    SetReview(c.failRequest, c.failLaunch);
    ConfirmWith(c.stars);
    // The prompt reports itself closed straight away, while the review is still running, so the
    // game does not wait behind a popup for the store.
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Shown("RatingPopup"));
    EXPECT_FALSE(Shown("DimBackground"));
    EXPECT_FALSE(Shown("RatingReasonPopup"));
    EXPECT_TRUE(Manager().IsReviewRunning());
    EXPECT_EQ(Data().keys, 5);  // nothing before the store answers
    // Request and launch each answer through a task posted to the engine, one after the other. Six
    // steps leave room for both.
    h.Step(6);
    EXPECT_FALSE(Manager().IsReviewRunning());
    EXPECT_EQ(Data().isRated, c.rated);
    EXPECT_EQ(Data().keys, c.rated ? 15 : 5);
    // Without a reward the list has to be empty, so neither the animation nor the key change may
    // be raised after a failure.
    EXPECT_EQ(order, c.rated ? (Strings{"animation", "keys 15"}) : Strings{});
    EXPECT_EQ(SavedRated(), c.rated);
    EXPECT_TRUE(Events().empty());
}

// Each failing step is paired with a different number of stars, so four and five stars are both
// seen to succeed and to fail.
INSTANTIATE_TEST_SUITE_P(Outcomes, RatingReview,
                         ::testing::Values(ReviewCase{"FiveStars", 5, false, false, true},
                                           ReviewCase{"FourStars", 4, false, false, true},
                                           ReviewCase{"RequestFails", 5, true, false, false},
                                           ReviewCase{"LaunchFails", 4, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ways to the reward are tried here, a complete review flow and a confirmed reason popup.
// With isRated already set, neither may add keys or raise the key events.
TEST_F(RatingManagerTest, ASecondCompletionWhileRatedPaysNothing) {
    Data().isRated = true;
    Manager().ShowGooglePlayReview();
    h.Step(6);
    ConfirmWith(1);
    Manager().OnReasonConfirmClick();
    EXPECT_EQ(Data().keys, 5);
    EXPECT_TRUE(keyAnimations.empty());
    EXPECT_EQ(keyChanges, 0);
}

TEST_F(RatingManagerTest, OnlyOneReviewFlowRunsAtATime) {
    Manager().ShowGooglePlayReview();
    // This call comes while the first flow still waits for its answer and is ignored, so the keys
    // rise once, from 5 to 15.
    Manager().ShowGooglePlayReview();
    h.Step(6);
    EXPECT_EQ(Data().keys, 15);
    EXPECT_EQ(keyAnimations, std::vector<int>{10});
    // Once the first is over, a new one may start (and pays nothing now).
    Manager().ShowGooglePlayReview();
    // A running flow here means that the first one cleared its state when it ended. It completes
    // like the first, but isRated is already set and the keys stay at 15.
    EXPECT_TRUE(Manager().IsReviewRunning());
    h.Step(6);
    EXPECT_EQ(Data().keys, 15);
}

TEST_F(RatingManagerTest, AFlowCutShortByASceneChangePaysNothing) {
    Manager().ShowGooglePlayReview();
    // The request's answer sits in the engine's queue, which outlives the scene. It still comes up
    // during the next steps, when the manager that asked for it is gone, and must then do nothing.
    ASSERT_TRUE(h.Engine().LoadScene("Home"));
    h.Step(8);
    EXPECT_EQ(h.Find("Canvas/Rating"), nullptr);
    EXPECT_FALSE(Data().isRated);
    EXPECT_EQ(Data().keys, 5);
}

TEST_F(RatingManagerTest, AnInactivePromptIgnoresTheRequest) {
    // The request made while the prompt is inactive is dropped and not kept for later: after it is
    // active again, one new request gives exactly one popup event.
    h.Get("Canvas/Rating").SetActive(false);
    GameEvents::OnShowRatingPopup();
    EXPECT_TRUE(popups.empty());
    h.Get("Canvas/Rating").SetActive(true);
    GameEvents::OnShowRatingPopup();
    EXPECT_EQ(popups, std::vector<bool>{true});
}

}  // namespace
}  // namespace tenfold::testing
