// The shared text layout's decisions, without fonts: the visual order of mixed left-to-right and
// right-to-left lines, the face each character falls back to, and how a text node's size, box
// and outline become a request.

#include "frontend/common/text_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/common/bidi.h"
#include "frontend/common/draw_list.h"
#include "frontend/common/text_request.h"

namespace frontend {
namespace {

// Face 0 has Latin, Hebrew, Arabic, digits and punctuation; 1 Chinese and Japanese (and
// Latin); 2 Korean; 3 emoji.
bool FakeGlyph(int face, char32_t c) {
    const bool hangul = c >= 0xAC00 && c <= 0xD7AF;
    const bool cjk = (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF);
    const bool emoji = c >= 0x1F300 && c <= 0x1FAFF;
    switch (face) {
        case 0:
            return !hangul && !cjk && !emoji;
        case 1:
            return cjk || c < 0x80;
        case 2:
            return hangul || c < 0x80;
        case 3:
            return emoji;
    }
    return false;
}

}  // namespace

void PrintTo(const TextRun& run, std::ostream* os) {
    *os << "{\"" << run.utf8 << "\" face " << run.face << (run.rightToLeft ? " rtl " : " ltr ")
        << run.script << "}";
}

namespace {

TEST(TextRuns, ALineIsCutIntoRunsOfOneFaceAndDirectionInVisualOrder) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<TextRun> want;
    };
    const Case cases[] = {
        {"latin", "Ann 42", {{"Ann 42", 0, false, "Latn"}}},
        // A right-to-left line: its digits read left to right, to the left of the name.
        {"arabic with digits",
         "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF 42",  // محمد 42
         {{"42", 0, false, "Zyyy"}, {"\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF ", 0, true, "Arab"}}},
        // A left-to-right line with a Hebrew word and a number after it: the number belongs to
        // the Hebrew and shows to its left.
        {"latin then hebrew",
         "Sara \xD7\xA9\xD7\xA8\xD7\x94 7",  // Sara שרה 7
         {{"Sara ", 0, false, "Latn"},
          {"7", 0, false, "Zyyy"},
          {"\xD7\xA9\xD7\xA8\xD7\x94 ", 0, true, "Hebr"}}},
        // Latin inside a right-to-left line keeps its own order, on the left.
        {"arabic then latin",
         "\xD8\xB9\xD9\x84\xD9\x8A Ali",  // علي Ali
         {{"Ali", 0, false, "Latn"}, {"\xD8\xB9\xD9\x84\xD9\x8A ", 0, true, "Arab"}}},
        // Two right-to-left words with a space between them stay one run.
        {"hebrew words",
         "\xD7\x93\xD7\x95\xD7\x93 \xD7\x9C\xD7\x95\xD7\x99",  // דוד לוי
         {{"\xD7\x93\xD7\x95\xD7\x93 \xD7\x9C\xD7\x95\xD7\x99", 0, true, "Hebr"}}},
        // Fallback faces; the space stays with the face before it.
        {"chinese",
         "Li \xE5\xBC\xA0\xE4\xBC\x9F",  // Li 张伟
         {{"Li ", 0, false, "Latn"}, {"\xE5\xBC\xA0\xE4\xBC\x9F", 1, false, "Hani"}}},
        {"japanese kana and kanji",
         "\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\xE5\xB1\xB1",  // さくら山
         {{"\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89", 1, false, "Hira"},
          {"\xE5\xB1\xB1", 1, false, "Hani"}}},
        {"korean",
         "\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80 7",  // 김민준 7
         {{"\xEA\xB9\x80\xEB\xAF\xBC\xEC\xA4\x80 7", 2, false, "Hang"}}},
        {"emoji",
         "Bo\xF0\x9F\x98\x80!",  // Bo😀!
         {{"Bo", 0, false, "Latn"},
          {"\xF0\x9F\x98\x80", 3, false, "Zyyy"},
          {"!", 0, false, "Zyyy"}}},
        // A character no face has is drawn by the main face (its missing-glyph box).
        {"unknown", "\xF4\x8F\xBF\xBD", {{"\xF4\x8F\xBF\xBD", 0, false, "Zyyy"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemizeLine(c.line, 4, FakeGlyph), c.want);
    }
}

TEST(TextRuns, BidiLevelsFollowTheImplicitRules) {
    struct Case {
        const char* name;
        std::u32string line;
        bool rtl;
        std::vector<BidiRun> want;  // visual order
    };
    const Case cases[] = {
        {"empty", U"", false, {}},
        {"latin", U"ab 12", false, {{0, 5, 0}}},
        // Digits after Arabic letters are Arabic digits: one level above the letters.
        {"arabic digits", U"\u0645 12", true, {{2, 2, 2}, {0, 2, 1}}},
        // A number with its separator and currency sign stays one run.
        {"hebrew price", U"\u05D0 1,5$", true, {{2, 4, 2}, {0, 2, 1}}},
        // Neutrals between two directions take the line's; trailing spaces too.
        {"mixed", U"a \u05D0 b ", false, {{0, 2, 0}, {2, 1, 1}, {3, 3, 0}}},
        {"rtl latin", U"\u05D0 a b \u05D1", true, {{5, 2, 1}, {2, 3, 2}, {0, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StartsRightToLeft(c.line), c.rtl);
        const std::vector<BidiRun> got = VisualRuns(c.line);
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].start, c.want[i].start) << i;
            EXPECT_EQ(got[i].length, c.want[i].length) << i;
            EXPECT_EQ(got[i].level, c.want[i].level) << i;
        }
    }
}

TEST(TextRequest, SizeBoxAndOutlineComeFromTheNodeAtTheOutputsScale) {
    DrawItem item;
    item.isText = true;
    item.text = "NEW BEST!";
    item.fontSize = 100;
    item.rect = {-300, -60, 300, 60};
    item.alignment = engine::TextAlign::MiddleLeft;
    item.color = engine::Color::White();
    item.outlineWidth = 4;
    item.outlineColor = engine::Color::Black();
    TextRequest r = RequestFor(item, 0.5f);
    EXPECT_EQ(r.pixelSize, 50);
    EXPECT_EQ(r.minPixelSize, 30);  // 0.6 of the size when the node names none
    EXPECT_EQ(r.outline, 2);
    EXPECT_EQ(r.boxWidth, 300 - 4);  // the outline stays inside the box
    EXPECT_EQ(r.boxHeight, 60 - 4);
    EXPECT_EQ(r.align, LineAlign::Left);
    // Left-aligned in the middle row: the outline's block starts at the box's edge.
    const TextBlock block = PlaceText(item, 0.5f, 200, 40, 2);
    EXPECT_FLOAT_EQ(block.outline.xMin, -300);
    EXPECT_FLOAT_EQ(block.fill.xMin, -296);
    EXPECT_FLOAT_EQ(block.fill.yMax, 40);

    // An outline in nearly the text's own tone is left out, and the box is the node's.
    item.outlineColor = {0.9f, 0.9f, 0.9f, 1};
    item.minFontSize = 80;
    r = RequestFor(item, 0.5f);
    EXPECT_EQ(r.outline, 0);
    EXPECT_EQ(r.boxWidth, 300);
    EXPECT_EQ(r.minPixelSize, 40);
}

}  // namespace
}  // namespace frontend
