// Points, combos and the floating texts, driven the way the board reports a placed piece.

#include "tests/scenario/score_support.h"

namespace tenfold::testing {
namespace {

constexpr Position kCentre{120, -80, 0};

class ScoreCombo : public ScoreScenario {
protected:
    void SetUp() override {
        EnterWith(PlayedRecord(0, 10'000, true));
        sounds.clear();  // the start-up's tune
    }

    // The board's order for one placed piece that completed lines.
    void PlacePiece(int cells, int lineScore) {
        GameEvents::GetScore(cells);
        Combo().OnCompleteLine();
        GameEvents::GetScore(lineScore);
        GameEvents::OnShowCompleteLineScore(kCentre, lineScore);
    }
    engine::Node& Badge() { return h.Get("Canvas/ScoreArea/Combo/ComboUI"); }
    bool Shown(std::string_view child) {
        return h.Get(std::string("Canvas/ScoreArea/Combo/ComboUI/") + std::string(child))
            .ActiveSelf();
    }
    // Live floating copies of a template under a parent.
    std::vector<engine::Node*> Copies(std::string_view parent, std::string_view name) {
        std::vector<engine::Node*> found;
        engine::Node& p = h.Get(parent);
        for (std::size_t i = 0; i < p.ChildCount(); ++i)
            if (p.Child(i).Name() == name && !p.Child(i).IsDestroying())
                found.push_back(&p.Child(i));
        return found;
    }
    std::vector<engine::Node*> LineTexts() {
        return Copies("Canvas/ScoreArea/LineScore", "LineScoreText");
    }
    std::vector<engine::Node*> BonusTexts() {
        return Copies("Canvas/ScoreArea/Combo", "ComboScoreText");
    }
    static std::string Label(engine::Node* copy) {
        return copy->GetComponentInChildren<engine::Text>()->text;
    }
};

TEST_F(ScoreCombo, LinesWithoutARecentCompletionPayNoBonus) {
    PlacePiece(4, 50);
    EXPECT_EQ(awards, (std::vector<int>{4, 50}));
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 54);
    EXPECT_EQ(SoundNames(), std::vector<std::string>{"Eat1"});

    ASSERT_EQ(LineTexts().size(), 1u);
    engine::Node* floating = LineTexts()[0];
    EXPECT_EQ(Label(floating), "+50");
    EXPECT_NEAR(floating->WorldPosition().x, kCentre.x, 1e-3);
    EXPECT_NEAR(floating->WorldPosition().y, kCentre.y, 1e-3);
    EXPECT_TRUE(BonusTexts().empty());

    h.StepSeconds(0.5);
    EXPECT_FALSE(Badge().ActiveSelf());
    EXPECT_NEAR(floating->WorldPosition().y, kCentre.y + 25, 15);  // rising 50 over 1 s
    h.StepSeconds(0.7);
    EXPECT_TRUE(LineTexts().empty()) << "the line score is removed once it has faded";
    h.StepSeconds(5);  // the score counted up meanwhile
    EXPECT_EQ(ScoreText(), "54");
}

TEST_F(ScoreCombo, ASecondCompletionWithinFiveSecondsPopsTheBadgeAndPaysTwenty) {
    PlacePiece(4, 50);
    h.StepSeconds(3);
    awards.clear();
    sounds.clear();

    PlacePiece(4, 50);
    EXPECT_EQ(awards, (std::vector<int>{4, 20, 50}));
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 54 + 74);
    ASSERT_EQ(BonusTexts().size(), 1u);
    EXPECT_EQ(Label(BonusTexts()[0]), "+20");
    EXPECT_EQ(Label(LineTexts().back()), "+50");
    EXPECT_TRUE(sounds.empty()) << "the combo sound waits for the badge to pop in";

    h.Step();
    EXPECT_EQ(sounds, (std::vector<SoundRequest>{{"Eat2", 1, false}}));
    EXPECT_TRUE(Badge().ActiveSelf());
    EXPECT_FALSE(Shown("Combo1BG"));
    EXPECT_TRUE(Shown("Combo2BG"));
    EXPECT_FALSE(Shown("Combo3BG"));
    EXPECT_EQ(TextOf("Canvas/ScoreArea/Combo/ComboUI/ComboText"), "2");
    EXPECT_FALSE(Shown("Firework"));
    h.StepSeconds(0.25);
    EXPECT_TRUE(Shown("Firework"));

    // Pop-in 1.2 s, then the fade 1.2 s; then the badge is gone and back in its place.
    const engine::Vec3 start = Badge().transform.localPosition;
    h.StepSeconds(1.0);
    EXPECT_TRUE(Badge().ActiveSelf());
    EXPECT_NEAR(Badge().transform.localScale.x, 1, 1e-4);
    h.StepSeconds(1.3);
    EXPECT_FALSE(Badge().ActiveSelf());
    EXPECT_EQ(Badge().transform.localPosition, start);
    EXPECT_TRUE(BonusTexts().empty()) << "the bonus text is removed after 1.6 s";
}

// The chain goes on at exactly 5000 ms and breaks one millisecond later.
TEST_F(ScoreCombo, FiveSecondsContinueTheChainAndOneMillisecondMoreBreaksIt) {
    struct Case {
        std::int64_t gap;
        int combo;
        std::vector<int> awards;
        std::string sound;
    };
    for (const Case& c : {Case{5000, 2, {20}, "Eat2"}, Case{5001, 1, {}, "Eat1"}}) {
        SCOPED_TRACE(c.gap);
        ComboController& combo = Combo();
        combo.OnCompleteLine();
        h.Clock().Advance(c.gap);
        awards.clear();
        sounds.clear();
        combo.OnCompleteLine();
        h.Step();
        EXPECT_EQ(combo.curCombo, c.combo);
        EXPECT_EQ(awards, c.awards);
        EXPECT_EQ(SoundNames(), std::vector<std::string>{c.sound});
        h.Clock().Advance(10'000);  // the next case starts a fresh chain
        combo.OnCompleteLine();
        EXPECT_EQ(combo.curCombo, 1);
        h.Clock().Advance(10'000);
    }
}

// The window is measured on the monotonic clock: setting the device clock back an hour does not
// keep a chain alive after six seconds, and setting it forward does not break one after one.
TEST_F(ScoreCombo, SettingTheDeviceClockNeitherStretchesNorBreaksTheWindow) {
    struct Case {
        const char* name;
        std::int64_t clockMove;
        std::int64_t gap;
        int combo;
        std::string sound;
    };
    for (const Case& c : {Case{"back an hour, 6 s later", -3'600'000, 6000, 1, "Eat1"},
                          Case{"forward an hour, 1 s later", 3'600'000, 1000, 2, "Eat2"}}) {
        SCOPED_TRACE(c.name);
        ComboController& combo = Combo();
        combo.OnCompleteLine();
        h.Clock().Set(h.Clock().UtcMilliseconds() + c.clockMove);
        h.StepSeconds(c.gap / 1000.0);
        sounds.clear();
        combo.OnCompleteLine();
        h.Step();
        EXPECT_EQ(combo.curCombo, c.combo);
        EXPECT_EQ(SoundNames(), std::vector<std::string>{c.sound});
        h.StepSeconds(6);  // the next case starts a fresh chain
        combo.OnCompleteLine();
        h.StepSeconds(6);
    }
}

TEST_F(ScoreCombo, TheFourthCompletionPaysFortyOnTheThirdBackground) {
    ComboController& combo = Combo();
    std::vector<std::string> badgeSounds;
    for (int i = 0; i < 4; ++i) {
        sounds.clear();
        combo.OnCompleteLine();
        h.StepSeconds(1);
        badgeSounds.push_back(sounds.empty() ? "" : sounds.back().name);
    }
    EXPECT_EQ(awards, (std::vector<int>{20, 30, 40}));
    EXPECT_EQ(badgeSounds, (std::vector<std::string>{"Eat1", "Eat2", "Eat3", "Eat3"}));
    EXPECT_EQ(TextOf("Canvas/ScoreArea/Combo/ComboUI/ComboText"), "4");
    EXPECT_FALSE(Shown("Combo1BG"));
    EXPECT_FALSE(Shown("Combo2BG"));
    EXPECT_TRUE(Shown("Combo3BG"));
    EXPECT_EQ(Label(BonusTexts().back()), "+40");
    // Each pop restarts the badge: the previous pop's fade must not hide this one early.
    h.StepSeconds(0.5);
    EXPECT_TRUE(Badge().ActiveSelf());
}

TEST_F(ScoreCombo, ThePointsAreSavedAndTheDisplayRestoredOnTheNextVisit) {
    PlacePiece(4, 50);
    GameEvents::GetScore(7);
    ASSERT_TRUE(h.Engine().ReloadActiveScene());
    h.Step();
    EXPECT_EQ(GameManager::CurrentGameData().currentScore, 61);
    EXPECT_EQ(ScoreText(), "61");
    EXPECT_EQ(Combo().curCombo, 1);
    EXPECT_EQ(Combo().milliseconds, 0) << "the chain starts afresh with the scene";
}

}  // namespace
}  // namespace tenfold::testing
