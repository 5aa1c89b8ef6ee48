// Texts fit their boxes: the fit rule on its own, and every label of both scenes, dialogs
// included, drawn with a text longer than any it shows, lies inside its box and the window.

#include "frontend/common/text_fit.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/text.h"
#include "scene_frames.h"
#include "session/praise_word.h"

namespace frontend {
namespace {

// Every character is 0.6 em wide, a line is 1.2 em high.
int Measure(const std::string& line, int size) {
    int chars = 0;
    for (unsigned char c : line) chars += (c & 0xC0) != 0x80;
    return chars * size * 6 / 10;
}
int Skip(int size) {
    return size * 12 / 10;
}

TEST(TextFit, ShrinksThenWrapsThenCutsWithAnEllipsis) {
    struct Case {
        const char* text;
        int size, minSize, boxW, boxH;
        int wantSize;
        std::vector<std::string> wantLines;
        bool cut;
    };
    const Case cases[] = {
        {"NEW BEST!", 100, 60, 600, 130, 100, {"NEW BEST!"}, false},  // 540 wide: fits
        // Too wide for one line, too low for two: shrinks on one line.
        {"NEW BEST!", 100, 60, 500, 130, 91, {"NEW BEST!"}, false},
        // Room for two lines: wraps at the full size.
        {"Let's start now", 100, 60, 600, 250, 100, {"Let's", "start now"}, false},
        // No room even at the minimum: the end goes.
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
         50,
         30,
         300,
         40,
         30,
         {"WWWWWWWWWWWWWWW\xE2\x80\xA6"},
         true},
        {"one two three four", 50, 40, 300, 50, 40, {"one two thr\xE2\x80\xA6"}, true},
        // Chinese breaks between any two characters.
        {"\xE5\xBC\xA0\xE4\xBC\x9F\xE6\x9D\x8E\xE5\xA8\x9C\xE7\x8E\x8B\xE8\x8A\xB3",
         50,
         40,
         100,
         130,
         50,
         {"\xE5\xBC\xA0\xE4\xBC\x9F\xE6\x9D\x8E", "\xE5\xA8\x9C\xE7\x8E\x8B\xE8\x8A\xB3"},
         false},  // 张伟李娜王芳
        // No box: kept as it is.
        {"+20", 84, 50, 0, 0, 84, {"+20"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FittedText f = FitText(c.text, c.size, c.minSize, c.boxW, c.boxH, Measure, Skip);
        EXPECT_EQ(f.pixelSize, c.wantSize);
        EXPECT_EQ(f.lines, c.wantLines);
        EXPECT_EQ(f.cut, c.cut);
        if (c.boxW > 0) {
            for (const std::string& line : f.lines) EXPECT_LE(Measure(line, f.pixelSize), c.boxW);
        }
    }
}

// A text at least as long as any the label shows: numbers at the largest count, words twice,
// empty labels (names) at the longest name the leaderboard takes.
std::string Longest(const std::string& text) {
    if (text.empty()) return std::string(32, 'W');
    bool letters = false;
    for (unsigned char c : text) letters = letters || std::isalpha(c);
    if (letters) return text + " " + text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i];
            continue;
        }
        out += "2147483647";
        while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) ++i;
    }
    return out;
}

void ShowAll(engine::Node& node, std::vector<engine::Text*>& texts) {
    node.SetActive(true);
    if (auto* t = node.GetComponent<engine::Text>()) texts.push_back(t);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) ShowAll(node.Child(i), texts);
}

class LabelsFit : public testing::SceneFrames, public ::testing::WithParamInterface<const char*> {};

TEST_P(LabelsFit, EveryLabelWithItsLongestTextStaysInsideItsBoxAndTheWindow) {
    ASSERT_TRUE(h.Boot(GetParam()));
    h.StepSeconds(1);
    // Every dialog and panel at once: each text is checked against its own box.
    std::vector<engine::Text*> texts;
    ShowAll(h.Get("Canvas"), texts);
    for (engine::Text* t : texts) {
        t->text = Longest(t->text);
        t->color.a = 1;
    }
    for (auto [w, hgt] : {std::pair{1080, 1920}, std::pair{540, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        Draw(w, hgt, {}, /*step=*/false);
        if (const char* dir = std::getenv("TENFOLD_TEST_SHOTS"))
            canvas->WritePng(std::string(dir) + "/labels-" + GetParam() + "-" + std::to_string(w) +
                                 "x" + std::to_string(hgt) + ".png",
                             nullptr);
        const engine::Vec2 size = h.Engine().Mapping().CanvasSize();
        const float slack = 2 / h.Engine().Mapping().Scale();  // pixel rounding
        int checked = 0;
        for (const TextPlacement& t : renderer->Texts()) {
            if (t.box.Width() <= 0) continue;  // no box to fit
            ++checked;
            const std::string where = t.node ? t.node->Path() : t.text;
            EXPECT_GE(t.drawn.xMin, t.box.xMin - slack) << where;
            EXPECT_LE(t.drawn.xMax, t.box.xMax + slack) << where;
            EXPECT_GE(t.drawn.yMin, t.box.yMin - slack) << where;
            EXPECT_LE(t.drawn.yMax, t.box.yMax + slack) << where;
            EXPECT_TRUE(t.drawn.xMin >= -size.x / 2 && t.drawn.xMax <= size.x / 2 &&
                        t.drawn.yMin >= -size.y / 2 && t.drawn.yMax <= size.y / 2)
                << where << " leaves the window";
        }
        EXPECT_GT(checked, 20);
    }
}

// Points won along the board's left or right edge float inside the window, as drawn.
TEST_F(LabelsFit, PointsFloatingFromTheBoardsEdgeStayInsideTheWindow) {
    ASSERT_TRUE(h.Boot("Game"));
    h.StepSeconds(1);
    for (float x : {-450.0f, 450.0f}) {
        tenfold::GameEvents::OnShowCompleteLineScore(tenfold::Position{x, 100, 0}, 1200);
        h.StepSeconds(0.4);
        Draw(1080, 1920, {}, /*step=*/false);
        int seen = 0;
        for (const TextPlacement& t : renderer->Texts()) {
            if (t.text != "+1200") continue;
            ++seen;
            EXPECT_GE(t.box.xMin, -540) << x;
            EXPECT_LE(t.box.xMax, 540) << x;
        }
        EXPECT_GE(seen, 1);
        h.StepSeconds(1.5);
    }
}

// A celebration's words stay inside the window on every frame of its pop-in, overshoot and all.
TEST_F(LabelsFit, CelebrationWordsStayInsideTheWindowWhileTheyAnimate) {
    struct Case {
        const char* text;
        void (*trigger)(support::Harness&);
    };
    const Case cases[] = {
        {"NEW BEST!", [](support::Harness&) { tenfold::GameEvents::OnNewBest(); }},
        {"Level 1 Complete !",
         [](support::Harness&) {
             tenfold::GameManager::CurrentGameData().level = 2;
             tenfold::GameEvents::OnTriggerProgressCupOpenAnimation(2);
         }},
        // The longest word of praise, for the biggest clears.
        {"Unbelievable!",
         [](support::Harness& h) {
             h.Get("Praise").GetComponent<tenfold::PraiseWord>()->OnLinesCleared(5, 1);
         }},
    };
    ASSERT_TRUE(h.Boot("Game"));
    h.StepSeconds(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.trigger(h);
        int seen = 0;
        for (int frame = 0; frame < 150; ++frame) {
            Draw(540, 960);
            for (const TextPlacement& t : renderer->Texts()) {
                if (t.text != c.text) continue;
                ++seen;
                ASSERT_TRUE(t.drawn.xMin >= -540 && t.drawn.xMax <= 540 && t.drawn.yMin >= -960 &&
                            t.drawn.yMax <= 960)
                    << "frame " << frame << ": " << t.drawn.xMin << ".." << t.drawn.xMax;
            }
        }
        EXPECT_GT(seen, 30);
        h.StepSeconds(3);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, LabelsFit, ::testing::Values("Home", "Game"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace frontend
