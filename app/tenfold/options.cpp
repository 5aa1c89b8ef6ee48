/*
 * Turns command-line arguments into an Options value, or into the first error met, and builds the
 * help text from the same table. ParseOptions looks each argument up in the table from
 * OptionSpecs, settles where its value comes from, and hands that value to the entry's apply
 * function, which checks and stores it. An apply function reports a problem without the option's
 * name, and ParseOptions puts the name in front. Whether options go together is not checked here.
 */
#include "options.h"

#include <charconv>

namespace tenfold::app {

namespace {

std::string ReadInt(std::string_view text, int min, int max, int& out) {
    int v = 0;
    // from_chars stops at the first character it can't use, so end must reach the end of the text:
    // "12x" stops at x and is refused. Empty text and numbers too large for an int come back as an
    // error in ec. On refusal out keeps its old value.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return "expects a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    out = v;
    return {};
}

std::string ReadSeed(std::string_view text, std::optional<std::uint64_t>& out) {
    std::uint64_t v = 0;
    // The unsigned type refuses a minus sign, and a number above 2^64 - 1 fails through ec.
    // Because out is optional, a given seed of 0 stays distinct from no seed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return "expects a whole number from 0";
    out = v;
    return {};
}

std::string NotEmpty(std::string_view text, std::string& out) {
    if (text.empty()) return "expects a value";
    out = std::string(text);
    return {};
}

}  // namespace

const std::vector<OptionSpec>& OptionSpecs() {
    // Built on the first call and kept until exit, so ParseOptions can hold pointers to entries.
    // The order here is the order in the help text. Names must differ, since the lookup keeps the
    // last match.
    static const std::vector<OptionSpec> table = {
        {"--screenshot", "FILE.png", "render offscreen (no display needed) and write a PNG",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.screenshot); }},
        {"--scene", "NAME", "the scene to start in (default: Home, else Gallery)",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.scene); }},
        {"--frames", "N", "frames to run before the screenshot (default 2)",
         [](Options& o, std::string_view v) { return ReadInt(v, 1, 100000, o.frames); }},
        {"--data-dir", "DIR",
         "the folder for saves and settings (default ~/.local/share/tenfold; a temporary one "
         "with --screenshot or --headless)",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.dataDir); }},
        {"--width", "W",
         "window width (default 540; headless: the canvas, 1080) or screenshot width (1080)",
         [](Options& o, std::string_view v) { return ReadInt(v, 90, 16384, o.width); }},
        {"--height", "H", "window height (default 960; headless: 1920) or screenshot height (1920)",
         [](Options& o, std::string_view v) { return ReadInt(v, 160, 16384, o.height); }},
        {"--headless", "", "run without a window: with --script FILE or --bot",
         [](Options& o, std::string_view) {
             // The value is ignored because ParseOptions has already refused "--headless=x".
             o.headless = true;
             return std::string();
         }},
        {"--script", "FILE", "run an input script against the real scenes (with --headless)",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.script); }},
        {"--bot", "", "let the bot play (with --headless)",
         [](Options& o, std::string_view) {
             o.bot = true;
             return std::string();
         }},
        {"--games", "G", "bot games to play (default 1)",
         [](Options& o, std::string_view v) { return ReadInt(v, 1, 1000000, o.games); }},
        {"--moves", "M", "bot moves per game, 0 = to the end (default 0)",
         [](Options& o, std::string_view v) { return ReadInt(v, 0, 100000000, o.moves); }},
        {"--seed", "N", "seed of the random dealing (default: from the clock)",
         [](Options& o, std::string_view v) { return ReadSeed(v, o.seed); }},
        {"--record", "FILE", "write the session as a script that --script replays",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.record); }},
        {"--move-log", "FILE", "write the bot's game as a move log (one game, with --bot)",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.moveLog); }},
        {"--verify", "LOG.json",
         "replay a move log headless and print the score it reaches, or why it is refused",
         [](Options& o, std::string_view v) { return NotEmpty(v, o.verify); }},
        {"--help", "", "show this help",
         [](Options& o, std::string_view) {
             o.help = true;
             return std::string();
         }},
        {"--version", "", "print the version",
         [](Options& o, std::string_view) {
             o.version = true;
             return std::string();
         }},
    };
    return table;
}

ParseResult ParseOptions(const std::vector<std::string_view>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i], value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--scene=a=b" gives the value "a=b". Without two leading
        // dashes nothing is split: "-h=x" stays whole and is unknown.
        if (size_t eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* entry = nullptr;
        for (const OptionSpec& s : OptionSpecs())
            if (s.name == arg || (arg == "-h" && s.name == "--help")) entry = &s;
        if (!entry) {
            result.error = "unknown option " + std::string(args[i]);
            return result;
        }
        // An inline value counts even when empty: "--scene=" does not take the next argument but
        // reaches apply, which answers "expects a value".
        if (!entry->value.empty() && !inlineValue) {
            if (i + 1 >= args.size()) {
                result.error = std::string(entry->name) + " expects " + std::string(entry->value);
                return result;
            }
            value = args[++i];
        } else if (entry->value.empty() && inlineValue) {
            result.error = std::string(entry->name) + " takes no value";
            return result;
        }
        if (std::string problem = entry->apply(result.options, value); !problem.empty()) {
            result.error = std::string(entry->name) + " " + problem;
            return result;
        }
    }
    return result;
}

std::string Usage() {
    std::string text = "Usage: tenfold [options]\n";
    for (const OptionSpec& s : OptionSpecs()) {
        std::string left(2, ' ');
        left.append(s.name);
        if (!s.value.empty()) left.append(1, ' ').append(s.value);
        // Pads the left column to 28 characters so the help lines up: "  --screenshot FILE.png"
        // has 23 and gets 5 spaces. A longer entry would still keep two.
        left.resize(std::max<size_t>(left.size() + 2, 28), ' ');
        text.append(left).append(s.help).append(1, '\n');
    }
    return text;
}

}  // namespace tenfold::app
