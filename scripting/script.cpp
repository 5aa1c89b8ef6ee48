/*
 * Turns script text into a list of typed commands, checking their arguments before any of them can
 * run. ParseScript cuts the text into lines, strips comments, splits each line into words and
 * hands these to ParseLine along with the raw text after the verb. ParseLine fills in one command
 * or returns an error text, to which ParseScript adds the line number before it gives up on the
 * whole script. Whether a scene or node exists is not checked here; ScriptRunner finds that out
 * when it executes the command.
 */
#include "scripting/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace tenfold::scripting {
namespace {

// Splits on any whitespace, so the carriage return of a CRLF line never ends up in a word.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a finite number. from_chars stops at the first character it cannot use,
// so "12px" fails the test against end, and "inf" parses but fails isfinite. It takes no leading
// plus sign either.
std::optional<double> Number(const std::string& word) {
    double value = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<platform::DateTime> LocalDateTime(const std::string& word) {
    int y, mo, d, h, mi, s;
    char tail;
    // The extra %c catches trailing text: a clean date-time converts exactly six fields, and
    // anything after the seconds makes it seven.
    if (std::sscanf(word.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
        6)
        return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const auto t = platform::DateTime::FromCivil(y, mo, d, h, mi, s);
    // The range check above lets day 31 through in every month, so the day must also come back
    // unchanged from the conversion.
    if (t.Day() != d) return std::nullopt;  // 2026-02-30 and the like
    return t;
}

// Printable ASCII that a message may show as it is.
bool Plain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '"';
}

// The line up to its comment; an escaped \# is text, not a comment.
std::string_view WithoutComment(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips whatever character follows the backslash. In \\# the second backslash is the one
        // skipped, so the # does start a comment. The escapes stay in the line for TypedText to
        // decode.
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '#')
            return line.substr(0, i);
    }
    return line;
}

// The text of `type`: the rest of the line after the verb, trailing blanks dropped; \# stands
// for '#' (which otherwise starts a comment), \s for a space, \\ for a backslash.
std::optional<std::string> TypedText(std::string_view rest) {
    // Trimming comes before decoding, so a final \s survives as a real space.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back())))
        rest.remove_suffix(1);
    std::string text;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '\\') {
            text += rest[i];
            continue;
        }
        // A lone backslash at the end has nothing to escape and is refused.
        if (++i == rest.size()) return std::nullopt;
        switch (rest[i]) {
            case '#':
                text += '#';
                break;
            case 's':
                text += ' ';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    // The limit counts decoded bytes, so \s counts as one.
    if (text.empty() || text.size() > kMaxTypedBytes) return std::nullopt;
    return text;
}

// Reads one line's command; returns an error text, or "" when fine. `rest` is the raw text
// after the verb.
std::string ParseLine(const std::vector<std::string>& w, std::string_view rest, ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    const std::string& verb = w[0];
    // Counts include the verb itself, so a command with two arguments asks for 3. The check has to
    // come before w[1] or w[2] is read, and point relies on its callers having made it.
    auto count = [&](size_t min, size_t max) { return w.size() >= min && w.size() <= max; };
    auto point = [&]() -> std::string {
        auto x = Number(w[1]), y = Number(w[2]);
        if (!x || !y) return "X and Y must be numbers";
        // The bounds are inclusive: 100000 passes, 100000.5 does not.
        if (std::abs(*x) > kMaxCoordinate || std::abs(*y) > kMaxCoordinate)
            return "X and Y must lie within " + std::to_string(static_cast<int>(kMaxCoordinate)) +
                   " of the centre";
        c.x = *x;
        c.y = *y;
        return "";
    };
    if (verb == "scene") {
        if (!count(2, 2)) return "usage: scene NAME";
        c.kind = K::Scene;
        c.text = w[1];
    } else if (verb == "wait") {
        auto s = count(2, 2) ? Number(w[1]) : std::nullopt;
        if (!s || *s < 0) return "usage: wait SECONDS (a number, 0 or more)";
        if (*s > kMaxWaitSeconds)
            return "wait at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)) +
                   " seconds at a time";
        c.kind = K::Wait;
        c.seconds = *s;
    } else if (verb == "press" || verb == "tap") {
        if (!count(3, 3)) return "usage: " + verb + " X Y";
        c.kind = verb == "press" ? K::Press : K::Tap;
        return point();
    } else if (verb == "move") {
        if (!count(3, 4)) return "usage: move X Y [STEPS]";
        c.kind = K::Move;
        if (w.size() == 4) {
            auto steps = Number(w[3]);
            // Execute divides by the step count and loops up to it, so it must be whole and at
            // least 1; the upper bound also keeps the cast to int in range.
            if (!steps || *steps < 1 || *steps != std::floor(*steps) || *steps > 100000)
                return "STEPS must be a whole number from 1";
            c.steps = static_cast<int>(*steps);
        }
        return point();
    } else if (verb == "release" || verb == "background" || verb == "foreground" ||
               verb == "record" || verb == "log" || verb == "sounds") {
        if (!count(1, 1)) return verb + " takes no argument";
        c.kind = verb == "release"      ? K::Release
                 : verb == "background" ? K::Background
                 : verb == "foreground" ? K::Foreground
                 : verb == "record"     ? K::Record
                 : verb == "log"        ? K::Log
                                        : K::Sounds;
    } else if (verb == "key") {
        if (!count(2, 2) || (w[1] != "back" && w[1] != "backspace"))
            return "usage: key back | key backspace";
        c.kind = w[1] == "back" ? K::KeyBack : K::KeyBackspace;
    } else if (verb == "type") {
        auto text = TypedText(rest);
        if (!text)
            return "usage: type TEXT (1 to " + std::to_string(kMaxTypedBytes) +
                   " bytes; \\# for '#', \\s for a space, \\\\ for '\\')";
        c.kind = K::Type;
        c.text = std::move(*text);
    } else if (verb == "clock") {
        if (!count(2, 2)) return "usage: clock +SECONDS | clock YYYY-MM-DDTHH:MM:SS";
        if (w[1].starts_with('+')) {
            // The plus sign is cut off because Number would refuse it. A bare "+" leaves an empty
            // word, which is refused as well.
            auto s = Number(w[1].substr(1));
            if (!s || *s < 0) return "clock +SECONDS needs a number";
            if (*s > kMaxClockMoveSeconds)
                return "clock moves at most " +
                       std::to_string(static_cast<long>(kMaxClockMoveSeconds)) + " seconds";
            c.kind = K::ClockAdd;
            c.seconds = *s;
        } else if (auto t = LocalDateTime(w[1])) {
            c.kind = K::ClockSet;
            c.when = *t;
        } else {
            return "bad date-time (YYYY-MM-DDTHH:MM:SS)";
        }
    } else if (verb == "shot") {
        if (!count(2, 2) || !w[1].ends_with(".png")) return "usage: shot FILE.png";
        // The path reaches error messages whole, so it must be short and printable.
        if (w[1].size() > kMaxShotPathBytes ||
            !std::all_of(w[1].begin(), w[1].end(), [](char ch) { return Plain(ch); }))
            return "shot FILE.png takes a path of printable ASCII, at most " +
                   std::to_string(kMaxShotPathBytes) + " bytes";
        c.kind = K::Shot;
        c.text = w[1];
    } else if (verb == "nodes") {
        // Without a path the text stays empty, which the runner takes as a request for the whole
        // tree.
        if (!count(1, 2)) return "usage: nodes [PATH]";
        c.kind = K::Nodes;
        if (w.size() == 2) c.text = w[1];
    } else if (verb == "seed") {
        auto n = count(2, 2) ? Number(w[1]) : std::nullopt;
        // 9e15 lies below 2^53, about 9.007e15, so a double holds every whole number up to it
        // exactly and the cast loses nothing.
        if (!n || *n < 0 || *n != std::floor(*n) || *n > 9e15) return "usage: seed N";
        c.kind = K::Seed;
        c.seed = static_cast<std::int64_t>(*n);
    } else {
        return "unknown command \"" + QuoteForMessage(verb) + "\"";
    }
    return "";
}

}  // namespace

// The limit counts input bytes, and each may grow to four characters, so the longest result is 40
// * 4 + 3 = 163 characters. A backslash in the input is written as \x5C, so it cannot be mistaken
// for one of these escapes.
std::string QuoteForMessage(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string quoted;
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (Plain(text[i])) {
            quoted += text[i];
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            quoted += hex;
        }
    }
    if (text.size() > kShown) quoted += "...";
    return quoted;
}

ParsedScript ParseScript(std::string_view text) {
    ParsedScript result;
    int number = 0;
    size_t start = 0;
    // start may equal the size: "log\n" has a second, empty line there. After the last line start
    // is one past the size, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        start = end + 1;
        line = WithoutComment(line);
        const auto words = Words(line);
        std::string_view rest;
        if (!words.empty()) {
            // Only blanks can precede the first word, so the first match is the verb itself. Just
            // one blank is removed after it; further ones belong to the text, so two blanks before
            // a typed word keep one of them.
            rest = line.substr(line.find(words[0]) + words[0].size());
            if (!rest.empty()) rest.remove_prefix(1);  // the blank after the verb
        }
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        ScriptCommand command{};
        command.line = number;
        // A move without STEPS keeps this value and so takes ten frames.
        command.steps = 10;
        if (std::string error = ParseLine(words, rest, command); !error.empty()) {
            result.error = "line " + std::to_string(number) + ": " + error;
            // Commands from earlier good lines are dropped too, so a bad script never yields a
            // partial list.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
        if (end == text.size()) break;
    }
    return result;
}

}  // namespace tenfold::scripting
