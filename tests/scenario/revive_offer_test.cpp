// The revive offer: when it is made, its countdown, the rewarded video with its failures, and
// the paid revive clearing three lines of the board so that the game goes on.

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/text.h"
#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

// Plays games on a crowded board up to the drop that ends them and checks what follows: whether a
// revive is offered, how long it waits, and whether the game resumes or goes to its result. The
// offer tests start the game first, then set the ad answers and the record's settings, move the
// clock and only then drop the piece, because that drop sets the sequence off. Moving the clock
// adds time in the scene at once, while stepping frames plays the animations and the countdown.
// The last group calls the board's clearing directly on a full board. Counters such as reviveEnds
// outlive a restart within a test.
struct OfferCase {
    const char* name;
    bool online;
    double secondsInScene;
    int minTimeShowRevive;
    bool revivedBefore;
    bool offered;
};

class ReviveConditions : public GameOverScenario,
                         public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ReviveConditions, TheOfferNeedsNetworkEnoughTimeInTheSceneAndNoEarlierRevive) {
    const OfferCase& c = GetParam();
    Start(Crowded());
    SimulateAds(true);
    // An empty connection hook counts as offline. The Offline case has 100 s in the scene against
    // a minimum of 30, so nothing but this line can withhold its offer.
    if (!c.online) Popup().testConnection = {};
    GameData& data = GameManager::CurrentGameData();
    data.minTimeShowRevive = c.minTimeShowRevive;
    data.isGetReviveInCurSession = c.revivedBefore;
    // The clock takes milliseconds, so 31 s becomes 31000. It moves before the drop, so that the
    // whole stay lies behind the end of the game.
    h.Clock().Advance(static_cast<std::int64_t>(c.secondsInScene * 1000));
    DropAt(0, 1);
    h.StepSeconds(2.6);
    EXPECT_EQ(OfferShown(), c.offered);
    EXPECT_EQ(reviveEnds, 0);
    // The popup's score is still zero while the offer is open and is filled in once the game has
    // ended for good, so exactly one of the two must hold.
    EXPECT_EQ(Popup().CurrentScore() != 0, !c.offered);
    // Making the offer already sets the flag, before the player has answered it. A record that had
    // the flag from the start keeps it.
    EXPECT_EQ(data.isGetReviveInCurSession, c.offered || c.revivedBefore);
    // Zero does not mean "no minimum": the record's value is replaced by 30, and the 20 s of this
    // case then fall short.
    if (c.minTimeShowRevive == 0) {
        EXPECT_EQ(data.minTimeShowRevive, 30);
    }
}

// The last row has 12 s against a minimum of 10. It would fail against 30, so its offer shows that
// the record's own value decides.
INSTANTIATE_TEST_SUITE_P(Revive, ReviveConditions,
                         ::testing::Values(OfferCase{"OnlineLongEnough", true, 31, 30, false, true},
                                           OfferCase{"OnlineTooSoon", true, 20, 30, false, false},
                                           OfferCase{"Offline", false, 100, 30, false, false},
                                           OfferCase{"AlreadyRevived", true, 100, 30, true, false},
                                           OfferCase{"ZeroMeansThirty", true, 20, 0, false, false},
                                           OfferCase{"RemoteTenSeconds", true, 12, 10, false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The time in the scene is measured on the monotonic clock: 31 s of play after the device clock
// was set back an hour earns the offer; 20 s after it was set forward an hour do not.
TEST_F(GameOverScenario, TimeInTheSceneIgnoresTheDeviceClock) {
    for (const auto& [move, seconds, offered] :
         {std::tuple{-3'600'000LL, 31.0, true}, std::tuple{3'600'000LL, 20.0, false}}) {
        SCOPED_TRACE(move);
        Start(Crowded());
        SimulateAds(true);
        // The device clock is moved after the start, when the stay has already begun. Measured on
        // that clock, the first pass would come to 31 - 3600 = -3569 s and the second to 20 + 3600
        // = 3620 s, which would turn both expected answers round.
        h.Clock().Set(h.Clock().UtcMilliseconds() + move);
        h.Clock().Advance(static_cast<std::int64_t>(seconds * 1000));
        DropAt(0, 1);
        h.StepSeconds(2.6);
        EXPECT_EQ(OfferShown(), offered);
    }
}

// The bounds are game seconds from the end of the pop-in to the end of the offer, not from the
// moment the offer appears.
struct CountDownCase {
    const char* name;
    int timeReviveCountDown;
    double atLeast;
    double atMost;
};

class ReviveCountDown : public GameOverScenario,
                        public ::testing::WithParamInterface<CountDownCase> {};

TEST_P(ReviveCountDown, TheCountdownRunsItsSecondsThenEndsWithoutARevive) {
    const CountDownCase& c = GetParam();
    Start(Crowded());
    SimulateAds(true);
    GameManager::CurrentGameData().timeReviveCountDown = c.timeReviveCountDown;
    h.Clock().Advance(60000);
    DropAt(0, 1);
    h.StepSeconds(2.5);
    ASSERT_TRUE(OfferShown());
    const engine::Text& number = *Revive().textCountDown;
    // A negative setting selects the default of five seconds; zero is a real value and is kept.
    const int n = c.timeReviveCountDown < 0 ? 5 : c.timeReviveCountDown;
    // A scale below 0.9 proves that the pop-in is still running, so the next check sees the
    // starting number before any counting. If the pop-in were over, that check would prove less.
    ASSERT_LT(Revive().revivePopup->transform.localScale.x, 0.9f) << "still popping in";
    EXPECT_EQ(number.text, std::to_string(n)) << "the number the countdown starts from";
    h.StepSeconds(0.8);  // the pop-in
    // With zero the offer may already be over here, so there is no number or bar to look at.
    if (n > 0) {
        EXPECT_EQ(number.text, std::to_string(n));
        EXPECT_GT(Revive().progressCountDown->fillAmount, 0.9f);
    }
    double elapsed = 0;
    // The 30 s limit keeps a countdown that does not end from hanging the test; it then fails on
    // the upper bound instead. If the offer ended during the pop-in wait, the loop does not run
    // and elapsed stays 0, which the zero case allows.
    while (reviveEnds == 0 && elapsed < 30) {
        h.Step();
        elapsed += support::Harness::kFrame;
    }
    EXPECT_GE(elapsed, c.atLeast);
    EXPECT_LE(elapsed, c.atMost);
    EXPECT_EQ(reviveEnds, 1);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(Revive().IsCountingDown());
    h.StepSeconds(0.5);
    EXPECT_TRUE(ResultShown());
}

INSTANTIATE_TEST_SUITE_P(Revive, ReviveCountDown,
                         ::testing::Values(CountDownCase{"MinusOneCountsFive", -1, 4.9, 5.1},
                                           CountDownCase{"Two", 2, 1.9, 2.1},
                                           CountDownCase{"Three", 3, 2.9, 3.1},
                                           CountDownCase{"ZeroEndsAtTheFirstStep", 0, 0, 0.1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverScenario, EachNumberOfTheCountdownLastsOneSecondAtAnyFrameRate) {
    for (const float fps : {20.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        // The counter is not reset by a new start. Left at 1 from the pass before, it would end
        // the measuring loop at its first frame.
        reviveEnds = 0;
        Start(Crowded());
        SimulateAds(true);
        GameManager::CurrentGameData().timeReviveCountDown = 5;
        h.Clock().Advance(60000);
        DropAt(0, 1);
        h.StepSeconds(2.5);
        ASSERT_TRUE(OfferShown());
        const engine::Text& number = *Revive().textCountDown;
        // Game time at which each number first shows, and when the offer ends.
        std::map<std::string, double> firstShown;
        double t = 0, end = -1;
        while (t < 20) {
            // The engine is stepped directly with this pass's own frame length, since the
            // harness's own steps use its fixed one.
            h.Engine().Step(1 / fps);
            t += 1 / fps;
            // emplace ignores a key that is already there, so each number keeps the time of its
            // first frame.
            if (OfferShown()) firstShown.emplace(number.text, t);
            if (reviveEnds > 0) {
                end = t;
                break;
            }
        }
        ASSERT_GT(end, 0) << "the offer ended";
        const double frame = 1 / fps;
        // All four must be present before the lookups below, because operator[] would quietly add
        // a missing number with time 0. "5" is left out: it already shows during the pop-in, so
        // its first frame does not mark the start of its second.
        for (const char* n : {"4", "3", "2", "1"}) ASSERT_TRUE(firstShown.count(n)) << n;
        for (const auto& [from, to] : {std::pair{"4", "3"}, {"3", "2"}, {"2", "1"}})
            EXPECT_NEAR(firstShown[to] - firstShown[from], 1.0, frame + 1e-3) << from;
        // From the first "4" to the end there are four numbers of one second each. Both ends are
        // seen only at frame boundaries, hence two frames of tolerance: about 0.1 s at 20 frames
        // per second.
        EXPECT_NEAR(end - firstShown["4"], 4.0, 2 * frame + 1e-3) << "the last second";
    }
}

// Base for the tests that answer an offer by tapping. The flag given to ReachOffer is the result
// the simulated video will report.
class ReviveScenario : public GameOverScenario {
protected:
    /// Ends a game past the minimum time, online, and waits for the offer to count down.
    void ReachOffer(bool watched) {
        Start(Crowded());
        SimulateAds(watched);
        h.Clock().Advance(60000);
        DropAt(0, 1);
        // 2.5 s until the offer is up and 0.8 s for its pop-in, after which the countdown runs.
        h.StepSeconds(3.3);
        // A failed ASSERT leaves only this helper; the calling test carries on and may report
        // further failures that follow from it.
        ASSERT_TRUE(OfferShown());
        ASSERT_TRUE(Revive().IsCountingDown());
    }
    static constexpr const char* kWatch = "GameOverView/ReviveOffer/Panel/WatchButton";
};

TEST_F(ReviveScenario, AWatchedVideoClearsThreeAdjacentRowsUnscoredAndTheGameGoesOn) {
    ReachOffer(true);
    const std::size_t scoresBefore = scores.size();
    h.Random().QueueInts({0, 0, 2});  // colour 0; rows; rows 2 to 4
    TapNode(kWatch);
    EXPECT_FALSE(OfferShown());
    EXPECT_FALSE(Revive().IsCountingDown());
    EXPECT_EQ(popups.back(), false);
    EXPECT_TRUE(h.Log().Contains("LogClickRevive"));
    EXPECT_TRUE(h.Log().Contains("WatchRewardedVideoComplete: True"));
    // The tap alone clears nothing. The clearing comes about a second later, so its sound is
    // missing here and present after 1.05 s.
    EXPECT_EQ(Count("Eat1"), 0);
    h.StepSeconds(1.05);
    EXPECT_TRUE(h.Log().Contains("Watch Ads success => Eat block"));
    EXPECT_EQ(Count("Eat1"), 1);
    const std::vector<bool>& status = GameManager::CurrentGameData().gridStatus;
    std::vector<int> before = Checkerboard();
    before.push_back(1);  // the last drop
    for (int i = 0; i < 100; ++i) {
        // Cells are numbered row by row, ten to a row, so rows 2 to 4 are cells 20 to 49. Cell 18
        // must stay as it was, cell 20 must be empty. Cell 1 counts as occupied, because the drop
        // that ended the game had landed.
        const bool wasOccupied = std::find(before.begin(), before.end(), i) != before.end();
        EXPECT_EQ(status[i], wasOccupied && (i < 20 || i >= 50)) << i;
        EXPECT_EQ(Cell(i).SquareOccupied, status[i]) << i;
    }
    // The grey is gone from the blocks that stay.
    EXPECT_GT(Cell(0).activeImage->color.r, 0.9f);
    // Another second gives a late score or a second game over the time to show itself.
    h.StepSeconds(1);
    EXPECT_EQ(scores.size(), scoresBefore);
    EXPECT_EQ(reviveEnds, 0);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 41);  // the game goes on

    // The next end of game in this stay ends for good without an offer.
    GameEvents::GameOver();
    // Long enough for an offer to appear, as in the condition tests, so its absence means
    // something.
    h.StepSeconds(2.6);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Count("GameOver"), 2);
}

// haveRequest false leaves the request hook empty, and ready is what the ad layer answers. The row
// without a hook still has answer set to true, which keeps it out of the time-out steps: it must
// fail at once.
struct FailureCase {
    const char* name;
    bool haveRequest;
    bool ready;
    bool answer;   // the ad layer answers the request at all
    bool message;  // the failure message shows
};

class ReviveFailures : public ReviveScenario, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReviveFailures, NoVideoShowsTheMessageWhoseOkEndsTheGameAnUnfinishedVideoEndsItAtOnce) {
    const FailureCase& c = GetParam();
    ReachOffer(false);
    // Declared outside the hook because the lambda holds it by reference: the callback has to
    // survive until the test calls it after the time-out.
    ReviveManager::AdCallback pending;
    if (!c.haveRequest)
        Revive().requestRewardVideo = {};
    else if (!c.answer)
        Revive().requestRewardVideo = [&pending](ReviveManager::AdCallback done) {
            pending = std::move(done);
        };
    else
        Revive().requestRewardVideo = [ready = c.ready](const ReviveManager::AdCallback& done) {
            done(ready);
        };
    int videos = 0;
    Revive().showRewardedVideo = [&videos](const ReviveManager::AdCallback& done) {
        ++videos;
        done(false);
    };
    TapNode(kWatch);
    if (!c.answer) {
        EXPECT_TRUE(Shown("GameOverView/RequestAdsLoading"));
        // 9.9 s without the message and 10.1 s with it place the time-out at about ten seconds.
        h.StepSeconds(9.9);
        EXPECT_FALSE(Shown("GameOverView/RequestFailedPopup"));
        h.StepSeconds(0.2);
        EXPECT_FALSE(Shown("GameOverView/RequestAdsLoading"));
        pending(true);  // too late: the time-out has answered
    }
    EXPECT_EQ(Shown("GameOverView/RequestFailedPopup"), c.message);
    EXPECT_EQ(Shown("GameOverView/RequestAdsFrame"), c.message);
    // The message and the video exclude each other. With the message the game waits for the OK
    // button; a video closed early ends it without one.
    EXPECT_EQ(videos, c.message ? 0 : 1);
    EXPECT_EQ(reviveEnds, c.message ? 0 : 1);
    if (c.message) {
        TapNode("GameOverView/RequestFailedPopup/OkButton");
        EXPECT_FALSE(Shown("GameOverView/RequestFailedPopup"));
        EXPECT_FALSE(Shown("GameOverView/RequestAdsFrame"));
        EXPECT_EQ(reviveEnds, 1);
    }
    h.StepSeconds(1.5);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Count("Eat1"), 0);
    // A game ended for good has its score reset, unlike the 41 points kept after a watched video.
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Revive, ReviveFailures,
    ::testing::Values(FailureCase{"NoAdLayer", false, false, true, true},
                      FailureCase{"NoVideo", true, false, true, true},
                      FailureCase{"NoAnswerTimesOut", true, false, false, true},
                      FailureCase{"VideoClosedEarly", true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveScenario, NoThanksClosesTheOfferAndEndsTheGameOnce) {
    ReachOffer(true);
    TapNode("GameOverView/ReviveOffer/Panel/NoThanksButton");
    EXPECT_EQ(Count("Button"), 1);
    EXPECT_FALSE(OfferShown());
    // Ten seconds would outlast a five-second countdown, so one still running behind the closed
    // offer would raise reviveEnds to 2.
    h.StepSeconds(10);
    EXPECT_EQ(reviveEnds, 1);
    EXPECT_TRUE(ResultShown());
}

// a and s are queued as the second and third random draws: a chooses rows (0) or columns (1), s
// the first of the three lines.
struct LineCase {
    const char* name;
    int a;
    int s;
    std::vector<int> clearedSample;  // cells that must end empty
    std::vector<int> keptSample;     // occupied cells that must stay
};

class ReviveLines : public GameOverScenario, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ReviveLines, TheClearingTakesThreeAdjacentRowsOrColumnsAndKeepsTheRest) {
    const LineCase& c = GetParam();
    std::vector<int> all(100);
    for (int i = 0; i < 100; ++i) all[static_cast<std::size_t>(i)] = i;
    Start(Record(all, {"Shape5", "Shape4", "Shape1"}));
    h.StepSeconds(1);
    // The baseline is taken after loading, because a full board may already have ended the game.
    // Just a rise caused by the clearing matters.
    const int overs = gameOvers;
    h.Random().QueueInts({1, c.a, c.s});
    Board().EatBlock();
    h.StepSeconds(1);
    for (int i : c.clearedSample) EXPECT_FALSE(Cell(i).SquareOccupied) << i;
    for (int i : c.keptSample) EXPECT_TRUE(Cell(i).SquareOccupied) << i;
    // Three lines of ten make 30. The samples show which lines went, and this total shows that
    // nothing else did.
    int empty = 0;
    for (int i = 0; i < 100; ++i) empty += Cell(i).SquareOccupied ? 0 : 1;
    EXPECT_EQ(empty, 30);
    EXPECT_EQ(gameOvers, overs);  // the pieces fit now
}

INSTANTIATE_TEST_SUITE_P(
    Revive, ReviveLines,
    ::testing::Values(LineCase{"FirstRows", 0, 0, {0, 9, 29}, {30, 99}},
                      LineCase{"LastColumns", 1, 6, {6, 98}, {5, 9, 99}},
                      LineCase{"StartBeyondSixIsClamped", 0, 9, {60, 89}, {59, 90, 99}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::testing
