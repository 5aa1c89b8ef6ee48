/*
 * Cuts a line into runs a shaper can take whole. The text is decoded to code points, split into
 * directional stretches, and each stretch is walked one character at a time, picking a face and a
 * script and opening a new run when either changes. Characters are encoded back to UTF-8 as they
 * join a run.
 */
#include "frontend/common/text_runs.h"

#include <algorithm>

#include "frontend/common/bidi.h"
#include "platform/utf8.h"

namespace frontend {

namespace {

bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

// The script a shaper needs to know of; null for characters every script shares (spaces,
// digits, punctuation, marks, emoji), which join the run around them.
const char* ScriptOf(char32_t c) {
    // The multiplication and division signs, 0xD7 and 0xF7, lie inside the accented letters' range
    // and are singled out as shared.
    if (In(c, 'A', 'Z') || In(c, 'a', 'z') || In(c, 0xC0, 0x24F) || In(c, 0x1E00, 0x1EFF))
        return c == 0xD7 || c == 0xF7 ? nullptr : "Latn";
    if (In(c, 0x0370, 0x03FF) || In(c, 0x1F00, 0x1FFF)) return "Grek";
    if (In(c, 0x0400, 0x052F)) return "Cyrl";
    if (In(c, 0x0591, 0x05F4) || In(c, 0xFB1D, 0xFB4F)) return "Hebr";
    // The excluded marks, digits and punctuation match no later range either, so they end up as
    // null and can join a neighbouring run.
    if ((In(c, 0x0600, 0x06FF) && !In(c, 0x064B, 0x065F) && !In(c, 0x0660, 0x0669) &&
         !In(c, 0x06F0, 0x06F9) && c != 0x060C && c != 0x061B && c != 0x061F && c != 0x0640) ||
        In(c, 0x0750, 0x077F) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
        In(c, 0xFE70, 0xFEFF))
        return "Arab";
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xA960, 0xA97F) ||
        In(c, 0xAC00, 0xD7FF))
        return "Hang";
    if (In(c, 0x3041, 0x309F)) return "Hira";
    if (In(c, 0x30A0, 0x30FF) || In(c, 0x31F0, 0x31FF) || In(c, 0xFF66, 0xFF9F)) return "Kana";
    if (In(c, 0x2E80, 0x2FDF) || c == 0x3005 || c == 0x3007 || In(c, 0x3021, 0x3029) ||
        In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) ||
        In(c, 0x20000, 0x3134F))
        return "Hani";
    return nullptr;
}

// Marks, joiners and variation selectors belong to the character before them.
bool Attaches(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x0591, 0x05C7) || In(c, 0x064B, 0x065F) || c == 0x0670 ||
           In(c, 0x06D6, 0x06ED) || In(c, 0x200B, 0x200F) || In(c, 0x20D0, 0x20FF) ||
           In(c, 0xFE00, 0xFE0F) || In(c, 0xFE20, 0xFE2F) || In(c, 0x1F3FB, 0x1F3FF) ||
           In(c, 0xE0000, 0xE01EF);
}

// The lead byte carries the high bits and each following byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Positions in the result count characters, not bytes, which is what the bidi runs' start and
// length index.
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const platform::Utf8Char c = platform::DecodeUtf8OrReplacement(text, i);
        out.push_back(c.codePoint);
        i += c.length;
    }
    return out;
}

std::vector<TextRun> ItemizeLine(const std::string& line, int faces, const HasGlyph& hasGlyph) {
    const std::u32string text = DecodeUtf8(line);
    std::vector<TextRun> out;
    for (const BidiRun& bidi : VisualRuns(text)) {
        std::vector<TextRun> runs;  // this stretch's runs in logical order
        // Reset for each stretch, so no run crosses a change of direction, and runs.back() is read
        // only once a run exists.
        bool started = false;
        for (std::size_t i = bidi.start; i < bidi.start + bidi.length; ++i) {
            const char32_t c = text[i];
            const char* script = ScriptOf(c);
            int face = -1;
            // A mark keeps the current face even if that face lacks it, while a shared character
            // stays only if the face has it. So a space after a word in face 1 stays in face 1
            // although face 0 has one too. This settles the face only; the script is still checked
            // below.
            if (started && (Attaches(c) || (!script && hasGlyph(runs.back().face, c))))
                face = runs.back().face;  // the run goes on
            for (int f = 0; face < 0 && f < faces; ++f)
                if (hasGlyph(f, c)) face = f;
            // No face has the character, so it stays in the current run rather than splitting it.
            if (face < 0) face = started ? runs.back().face : 0;  // the main face's box
            // "Zyyy" marks a run that has met only shared characters so far. In "1a" the digit
            // opens such a run, then the letter joins it and renames it "Latn"; a Cyrillic letter
            // after that would open a new run.
            const bool sameScript =
                !script ||
                (started && (runs.back().script == "Zyyy" || runs.back().script == script));
            if (!started || runs.back().face != face || !sameScript) {
                runs.push_back({"", face, bidi.RightToLeft(), script ? script : "Zyyy"});
                started = true;
            } else if (script && runs.back().script == "Zyyy") {
                runs.back().script = script;
            }
            // Text inside a run keeps its logical order; for a right-to-left stretch only the
            // order of the runs is reversed below.
            AppendUtf8(runs.back().utf8, c);
        }
        // A right-to-left stretch's runs read from the right.
        if (bidi.RightToLeft()) std::reverse(runs.begin(), runs.end());
        out.insert(out.end(), runs.begin(), runs.end());
    }
    return out;
}

}  // namespace frontend
