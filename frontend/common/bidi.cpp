#include "frontend/common/bidi.h"

#include <algorithm>

namespace frontend {

namespace {

// The bidirectional character types the implicit rules use.
enum class Bidi { L, R, AL, EN, AN, ES, ET, CS, NSM, WS, ON };

bool In(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool Combining(char32_t c) {
    return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05BD) || c == 0x05BF ||
           In(c, 0x05C1, 0x05C2) || In(c, 0x05C4, 0x05C5) || c == 0x05C7 || In(c, 0x0610, 0x061A) ||
           In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) || In(c, 0x06DF, 0x06E4) ||
           In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED) || In(c, 0x08D3, 0x08FF) ||
           In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x200B, 0x200D) ||
           In(c, 0x2060, 0x2064) || In(c, 0x20D0, 0x20FF) || In(c, 0xFE00, 0xFE0F) ||
           In(c, 0xFE20, 0xFE2F) || c == 0xFEFF || In(c, 0x1F3FB, 0x1F3FF) ||
           In(c, 0xE0000, 0xE01EF);
}

Bidi TypeOf(char32_t c) {
    if (Combining(c)) return Bidi::NSM;
    if (In(c, '0', '9') || c == 0xB2 || c == 0xB3 || c == 0xB9 || In(c, 0x06F0, 0x06F9) ||
        In(c, 0x2070, 0x2079) || In(c, 0x2080, 0x2089) || In(c, 0xFF10, 0xFF19))
        return Bidi::EN;
    if (In(c, 0x0600, 0x0605) || In(c, 0x0660, 0x0669) || In(c, 0x066B, 0x066C) || c == 0x08E2)
        return Bidi::AN;
    if (c == '+' || c == '-' || c == 0x2212 || c == 0xFB29 || c == 0xFE62 || c == 0xFE63 ||
        c == 0xFF0B || c == 0xFF0D)
        return Bidi::ES;
    if (c == '#' || c == '$' || c == '%' || In(c, 0xA2, 0xA5) || c == 0xB0 || c == 0xB1 ||
        c == 0x066A || In(c, 0x2030, 0x2034) || In(c, 0x20A0, 0x20CF))
        return Bidi::ET;
    if (c == ',' || c == '.' || c == '/' || c == ':' || c == 0xA0 || c == 0x060C || c == 0x202F ||
        c == 0x2044 || c == 0xFE50 || c == 0xFE52 || c == 0xFE55 || c == 0xFF0C || c == 0xFF0E ||
        c == 0xFF0F || c == 0xFF1A)
        return Bidi::CS;
    if (c == ' ' || c == '\t' || c == '\f' || In(c, 0x2000, 0x200A) || c == 0x2028 || c == 0x205F ||
        c == 0x3000)
        return Bidi::WS;
    if (In(c, 0x0590, 0x05FF) || In(c, 0x07C0, 0x085F) || In(c, 0xFB1D, 0xFB4F) ||
        In(c, 0x10800, 0x10FFF) || In(c, 0x1E800, 0x1EDFF) || In(c, 0x1EF00, 0x1EFFF))
        return Bidi::R;
    if (In(c, 0x0600, 0x07BF) || In(c, 0x0860, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
        In(c, 0xFE70, 0xFEFF) || In(c, 0x1EE00, 0x1EEFF))
        return Bidi::AL;
    // Punctuation and symbols, emoji among them, take the direction of their neighbours.
    if (c < 0x80) return (In(c, 'A', 'Z') || In(c, 'a', 'z')) ? Bidi::L : Bidi::ON;
    if (In(c, 0xA1, 0xBF) || c == 0xD7 || c == 0xF7 || In(c, 0x2010, 0x2027) ||
        In(c, 0x2035, 0x205E) || In(c, 0x2100, 0x2BFF) || In(c, 0x3001, 0x3004) ||
        In(c, 0x3008, 0x3020) || In(c, 0xFE30, 0xFE4F) || In(c, 0xFF01, 0xFF0A) ||
        In(c, 0xFF1B, 0xFF20) || In(c, 0xFF3B, 0xFF40) || In(c, 0xFF5B, 0xFF65) ||
        In(c, 0x1F000, 0x1FAFF) || c == 0xFFFD)
        return Bidi::ON;
    return Bidi::L;
}

bool Strong(Bidi t) {
    return t == Bidi::L || t == Bidi::R || t == Bidi::AL;
}

}  // namespace

bool StartsRightToLeft(const std::u32string& line) {
    for (char32_t c : line) {
        const Bidi t = TypeOf(c);
        if (Strong(t)) return t != Bidi::L;
    }
    return false;
}

std::vector<BidiRun> VisualRuns(const std::u32string& line) {
    const std::size_t n = line.size();
    if (n == 0) return {};
    const int paragraph = StartsRightToLeft(line) ? 1 : 0;
    const Bidi outside = paragraph ? Bidi::R : Bidi::L;  // sos and eos
    std::vector<Bidi> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = TypeOf(line[i]);
    // W1: a mark takes the type of what it marks.
    for (std::size_t i = 0; i < n; ++i)
        if (t[i] == Bidi::NSM)
            t[i] = i == 0 ? outside : (t[i - 1] == Bidi::WS ? Bidi::ON : t[i - 1]);
    // W2, W3: European digits after Arabic letters are Arabic digits; Arabic letters are R.
    Bidi lastStrong = outside;
    for (std::size_t i = 0; i < n; ++i) {
        if (Strong(t[i])) lastStrong = t[i];
        if (t[i] == Bidi::EN && lastStrong == Bidi::AL) t[i] = Bidi::AN;
    }
    for (Bidi& type : t)
        if (type == Bidi::AL) type = Bidi::R;
    // W4: one separator between two numbers of a kind joins them.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (t[i] == Bidi::ES && t[i - 1] == Bidi::EN && t[i + 1] == Bidi::EN) t[i] = Bidi::EN;
        if (t[i] == Bidi::CS && t[i - 1] == t[i + 1] &&
            (t[i - 1] == Bidi::EN || t[i - 1] == Bidi::AN))
            t[i] = t[i - 1];
    }
    // W5: terminators (currency, percent) beside European digits belong to them.
    for (std::size_t i = 0; i < n;) {
        if (t[i] != Bidi::ET) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && t[end] == Bidi::ET) ++end;
        const bool number = (i > 0 && t[i - 1] == Bidi::EN) || (end < n && t[end] == Bidi::EN);
        if (number) std::fill(t.begin() + i, t.begin() + end, Bidi::EN);
        i = end;
    }
    // W6: the separators and terminators left are neutral.
    for (Bidi& type : t)
        if (type == Bidi::ES || type == Bidi::ET || type == Bidi::CS) type = Bidi::ON;
    // W7: European digits after Latin letters are Latin.
    lastStrong = outside;
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] == Bidi::L || t[i] == Bidi::R) lastStrong = t[i];
        if (t[i] == Bidi::EN && lastStrong == Bidi::L) t[i] = Bidi::L;
    }
    // N1, N2: neutrals between two of one direction take it (digits count as right-to-left),
    // else the paragraph's.
    auto direction = [](Bidi type) {
        return type == Bidi::L                        ? Bidi::L
               : type == Bidi::ON || type == Bidi::WS ? Bidi::ON
                                                      : Bidi::R;
    };
    for (std::size_t i = 0; i < n;) {
        if (direction(t[i]) != Bidi::ON) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && direction(t[end]) == Bidi::ON) ++end;
        const Bidi before = i == 0 ? outside : direction(t[i - 1]);
        const Bidi after = end == n ? outside : direction(t[end]);
        std::fill(t.begin() + i, t.begin() + end, before == after ? before : outside);
        i = end;
    }
    // I1, I2: the levels.
    std::vector<int> level(n, paragraph);
    for (std::size_t i = 0; i < n; ++i) {
        if (paragraph == 0)
            level[i] = t[i] == Bidi::R ? 1 : (t[i] == Bidi::EN || t[i] == Bidi::AN) ? 2 : 0;
        else
            level[i] = t[i] == Bidi::R ? 1 : 2;
    }
    // L1: spaces that end the line go back to the paragraph's level.
    for (std::size_t i = n; i > 0 && TypeOf(line[i - 1]) == Bidi::WS; --i) level[i - 1] = paragraph;

    std::vector<BidiRun> runs;
    for (std::size_t i = 0; i < n; ++i) {
        if (runs.empty() || runs.back().level != level[i]) runs.push_back({i, 0, level[i]});
        ++runs.back().length;
    }
    // L2: from the highest level down to the lowest odd one, each stretch of runs at that level
    // or higher reverses.
    const int highest = std::max_element(runs.begin(), runs.end(), [](auto& a, auto& b) {
                            return a.level < b.level;
                        })->level;
    int lowestOdd = highest + 1;
    for (const BidiRun& r : runs)
        if (r.level & 1) lowestOdd = std::min(lowestOdd, r.level);
    for (int at = highest; at >= lowestOdd; --at)
        for (std::size_t i = 0; i < runs.size();) {
            if (runs[i].level < at) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < runs.size() && runs[end].level >= at) ++end;
            std::reverse(runs.begin() + i, runs.begin() + end);
            i = end;
        }
    return runs;
}

}  // namespace frontend
