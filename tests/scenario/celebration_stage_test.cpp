// One celebration at a time on the real "Game" scene, played through gestures: the tutorial's
// combos, chests and closing banner never stack, the last move that beats the best has its
// emblem gone before "NO MORE MOVES", and the best display counts with the score, never ahead.

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "content/views/rotation_view.h"
#include "engine/graphic.h"
#include "engine/text.h"
#include "tests/scenario/game_over_support.h"

namespace tenfold::testing {
namespace {

// Something of the node is drawn: an enabled image or text, shown, not quite faded out.
bool Drawn(const engine::Node& node) {
    if (!node.ActiveInHierarchy() || node.IsDestroying()) return false;
    if (const engine::Graphic* g = node.GetGraphic(); g && g->Enabled() && g->color.a > 0.02f)
        return true;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (Drawn(node.Child(i))) return true;
    return false;
}

class CelebrationStage : public GameOverScenario {
protected:
    /// The celebrations and banners drawn in this frame, by name.
    std::vector<std::string> OnStage() {
        std::vector<std::string> shown;
        const auto add = [&](const engine::Node* node, const std::string& name) {
            if (node && Drawn(*node)) shown.push_back(name);
        };
        engine::Node& emblems = h.Get("NewBestAnimation");
        for (std::size_t i = 0; i < emblems.ChildCount(); ++i) add(&emblems.Child(i), "new best");
        add(h.Find("ComboUI"), "combo");
        add(h.Find("Praise/Word"), "praise");
        engine::Node& bar = h.Get("Canvas/Progress");
        for (std::size_t i = 0; i < bar.ChildCount(); ++i) {
            const std::string& name = bar.Child(i).Name();
            if (name == "ChestCopy" || name == "CupCopy") add(&bar.Child(i), name);
        }
        add(h.Find("Tutorial/LetsStart"), "let's start");
        add(h.Find("GameOverView/NoMoves"), "no more moves");
        return shown;
    }
    /// Runs frames for `seconds`, noting every celebration seen and any frame that stacks two.
    void Watch(double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int f = 0; f < frames; ++f) {
            h.Step();
            const std::vector<std::string> shown = OnStage();
            for (const std::string& s : shown)
                if (std::find(seen.begin(), seen.end(), s) == seen.end()) seen.push_back(s);
            if (shown.size() > 1 && stacked.empty()) {
                for (const std::string& s : shown) stacked += s + " + ";
                stacked += "at " + std::to_string(h.Engine().Time()) + " s";
            }
        }
    }
    bool Seen(const std::string& name) const {
        return std::find(seen.begin(), seen.end(), name) != seen.end();
    }
    /// Drags the tray piece of the slot onto the board cell and watches the drag's frames too.
    void Drop(int slot, int cell) {
        const engine::Vec2 from = RestPoint(slot), to = PointerFor(slot, cell);
        h.Press(from);
        for (int i = 1; i <= 8; ++i) h.Move(from + (to - from) * (float(i) / 8));
        h.Release(to);
    }
    static std::int64_t Number(const std::string& text) {
        std::int64_t value = -1;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
    std::vector<std::string> seen;  // in the order they first showed
    std::string stacked;
};

TEST_F(CelebrationStage, TheTutorialShowsItsCelebrationsAndBannerOneAtATime) {
    ASSERT_TRUE(h.Boot("Game"));
    Watch(0.8);
    for (int step = 1; step <= 3; ++step) {
        Drop(1, 44);
        Watch(2.1);
    }
    ASSERT_EQ(GameManager::CurrentGameData().currentTutorialStep, 4);
    h.Tap({content::kRotateButtonX, content::kRotateButtonY});
    Watch(0.3);
    h.Tap(RestPoint(1));
    Watch(0.25);
    Drop(1, 43);
    Watch(2.1);
    ASSERT_EQ(GameManager::CurrentGameData().currentTutorialStep, 5);
    const engine::Vec2 frame = h.CentreOf(h.Get("FrameStorageShape"));
    DropAtPoint(1, {frame.x, frame.y - content::kHeldPieceLift});
    Watch(2.4);
    EXPECT_TRUE(stacked.empty()) << stacked;
    for (const char* name : {"combo", "ChestCopy", "let's start"})
        EXPECT_TRUE(Seen(name)) << name << " never showed";
}

TEST_F(CelebrationStage, ABigClearInAComboIsPraisedAfterTheBadgeNeverAlongside) {
    // Row 0 short of cell 0; rows 1 and 2 short of cells 10 and 20. The single cell clears one
    // line, then within the combo window the column of two clears two: the badge shows 2, and
    // the word comes after it.
    std::vector<int> cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column < 10; ++column) cells.push_back(row * 10 + column);
    Start(Record(cells, {"Shape1", "Shape2.2", "Shape4"}));
    Drop(0, 0);
    Watch(1);
    EXPECT_TRUE(seen.empty()) << "one line alone is not celebrated";
    Drop(1, 10);
    Watch(4.5);
    EXPECT_TRUE(stacked.empty()) << stacked;
    ASSERT_EQ(seen, (std::vector<std::string>{"combo", "praise"}));
    EXPECT_EQ(h.Get("Praise/Word").GetComponent<engine::Text>()->text, "Good");
}

TEST_F(CelebrationStage, TheLastMoveThatBeatsTheBestClearsItsEmblemBeforeNoMoreMoves) {
    GoOffline();
    GameData record = Crowded(/*score=*/40, /*best=*/40);
    record.isShowNewBest = false;  // this game has not celebrated yet
    Start(record);
    Drop(0, 1);  // one cell: 41 beats 40, and no piece fits any more
    Watch(3);
    EXPECT_EQ(newBests, 2) << "on the move, and again as the game ends for good";
    EXPECT_TRUE(Seen("no more moves"));
    EXPECT_TRUE(Seen("new best")) << "the game's end shows it once the banner has gone";
    EXPECT_TRUE(stacked.empty()) << stacked;
}

TEST_F(CelebrationStage, TheBestCountsWithTheScoreNeverAheadOfIt) {
    // Row 0 short of one cell: the single cell completes it, 1 + 30 points, from 20 past 25.
    std::vector<int> row;
    for (int i = 1; i < 10; ++i) row.push_back(i);
    GameData record = Record(row, {"Shape1", "Shape5", "Shape4"});
    record.currentScore = 20;
    record.highScore = 25;
    Start(record);
    const engine::Text& score = *h.Get("ScoreArea/Score").GetComponentInChildren<engine::Text>();
    const engine::Text& best = *h.Get("HighScore/HighScoreText").GetComponent<engine::Text>();
    Drop(0, 0);
    ASSERT_EQ(GameManager::CurrentGameData().currentScore, 51);
    for (int frame = 0; frame < 3 * 60; ++frame) {
        const std::int64_t shownScore = Number(score.text), shownBest = Number(best.text);
        ASSERT_LE(shownBest, std::max<std::int64_t>(25, shownScore))
            << "frame " << frame << ": best " << shownBest << " over score " << shownScore;
        ASSERT_GE(shownBest, 25) << "frame " << frame;
        h.Step();
    }
    EXPECT_EQ(score.text, "51");
    EXPECT_EQ(best.text, "51");
}

}  // namespace
}  // namespace tenfold::testing
