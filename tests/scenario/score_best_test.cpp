// The best score: its display, the first new best of a game and the fresh record's best of 0.

#include "tests/scenario/score_support.h"

namespace tenfold::testing {
namespace {

using ScoreBest = ScoreScenario;

// Values the text shows over the next frames, each change once.
std::vector<std::string> Watch(support::Harness& h, const std::function<std::string()>& text,
                               double seconds) {
    // The first entry is the text at the time of the call, before any frame runs, so a step shown
    // at once is not lost.
    std::vector<std::string> seen{text()};
    for (double t = 0; t < seconds; t += support::Harness::kFrame) {
        h.Step();
        // Compares with the last entry alone, so a text that comes back later is listed again.
        if (text() != seen.back()) seen.push_back(text());
    }
    return seen;
}

TEST_F(ScoreBest, TheFirstBestOfAGameCelebratesOnceAndTheTuneFollowsLater) {
    // The best is 5 points ahead and not yet celebrated, so the 10 points below take the score
    // from 95 past it to 105.
    EnterWith(PlayedRecord(95, 100, false));
    EXPECT_EQ(BestText(), "100") << "the start-up announcement shows the best at once";
    EXPECT_EQ(ScoreText(), "95");
    EXPECT_EQ(h.Audio().PlayingClips(), std::vector<std::string>{"Background"});

    GameEvents::GetScore(10);
    EXPECT_EQ(newBests, 1);
    EXPECT_TRUE(GameManager::CurrentGameData().isShowNewBest);
    EXPECT_EQ(GameManager::CurrentGameData().highScore, 105);
    // One second is enough: 96 shows at once and 105 nine steps later, after 0.6 s. The best first
    // moves when the score shows 101.
    const auto best = Watch(
        h, [this] { return BestText(); }, 1);
    EXPECT_EQ(best, (std::vector<std::string>{"100", "101", "102", "103", "104", "105"}))
        << "the best stays until the score passes it, then counts with the score";

    h.StepSeconds(1.3);  // 2.3 s after the new best
    // The checks at 2.3 s and 2.6 s bracket the delay between the new best and its tune.
    EXPECT_EQ(newBestSkins, 0);
    EXPECT_EQ(Requested("BGNewBest"), 0);
    h.StepSeconds(0.3);
    EXPECT_EQ(newBestSkins, 1);
    EXPECT_EQ(sounds.back(), (SoundRequest{"BGNewBest", 1, true}));
    EXPECT_EQ(h.Audio().PlayingClips(), std::vector<std::string>{"BGNewBest"})
        << "the new-best tune replaces the normal one";

    GameEvents::GetScore(10);
    // Long enough for the ten steps to 115 and also for a second delayed tune, which would raise
    // newBestSkins if the celebration ran again.
    h.StepSeconds(4);
    EXPECT_EQ(newBests, 1) << "later increases only move the display";
    EXPECT_EQ(newBestSkins, 1);
    EXPECT_EQ(BestText(), "115");
    EXPECT_EQ(ScoreText(), "115");
    // Read back from the save file, so the new best and its flag must have been written and not
    // just held in memory.
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->highScore, 115);
    EXPECT_TRUE(stored->isShowNewBest);
}

TEST_F(ScoreBest, AFreshRecordsBestOfZeroJumpsWithoutCelebrating) {
    ASSERT_TRUE(h.Boot("Game"));  // no save file: the fresh record
    ASSERT_EQ(GameManager::CurrentGameData().highScore, 0);
    GameEvents::GetScore(30);
    EXPECT_EQ(BestText(), "30") << "no count-up from a best of 0";
    // The event has already put the first step on screen, so the list starts at 1 and not 0. The
    // other 29 steps take about 1.9 s of the 3 s.
    const auto score = Watch(
        h, [this] { return ScoreText(); }, 3);
    ASSERT_EQ(score.size(), 30u) << "the score itself counts 1, 2 ... 30";
    EXPECT_EQ(score.front(), "1");
    EXPECT_EQ(score.back(), "30");
    EXPECT_EQ(newBests, 0);
    EXPECT_EQ(newBestSkins, 0);
    EXPECT_EQ(Requested("BGNewBest"), 0);
}

// The count-up tables: the step is the difference over 75 rounded away from zero, one step every
// 1/15 s, the first at once, never past the target.
TEST_F(ScoreBest, CountUpsFollowTheStepRule) {
    struct Case {
        std::int64_t from, points;
        std::vector<std::int64_t> shown;  // empty: every value from `first` by `step`
        std::int64_t first = 0, step = 0, steps = 0;
    };
    // 10 / 75 rounds up to a step of 1. 300 / 75 is exactly 4, so 75 values run from 104 to 400.
    // 77 / 75 rounds up to 2, which gives 38 values up to 76 and a shortened last step.
    const Case cases[] = {
        {0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {100, 300, {}, 104, 4, 75},
        {0, 77, {}, 2, 2, 38},  // 2, 4 ... 76, then 77
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        support::Harness run(RegisterScoreScenes);
        // A best of 1,000,000 is far above the highest score reached here, 400, so no new best
        // interferes.
        ASSERT_TRUE(BinaryDataStream::Save(PlayedRecord(c.from, 1'000'000, true),
                                           GameManager::gameDataKey));
        ASSERT_TRUE(run.Boot("Game"));
        engine::Text* text = run.Get("Canvas/ScoreArea/Score").GetComponent<engine::Text>();
        ASSERT_EQ(text->text, std::to_string(c.from));

        GameEvents::GetScore(static_cast<int>(c.points));
        // Both lists start right after the event and grow together, so times[i] is when shown[i]
        // appeared.
        std::vector<std::int64_t> shown{std::stoll(text->text)};
        std::vector<double> times{run.Engine().Time()};
        // The longest case needs 74 intervals of 1/15 s, about 4.9 s.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            run.Step();
            if (std::stoll(text->text) != shown.back()) {
                shown.push_back(std::stoll(text->text));
                times.push_back(run.Engine().Time());
            }
        }
        std::vector<std::int64_t> expected = c.shown;
        for (std::int64_t i = 0; i < c.steps; ++i) expected.push_back(c.first + i * c.step);
        // Adds the target when the steps miss it: 76 is followed by 77, while 400 is already the
        // last value.
        if (expected.back() != c.from + c.points) expected.push_back(c.from + c.points);
        EXPECT_EQ(shown, expected);
        // A change is noticed at a frame boundary, so an interval may be off by one frame.
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - times[i - 1], 1.0 / 15, 1.0 / 60 + 1e-6) << i;
    }
}

}  // namespace
}  // namespace tenfold::testing
