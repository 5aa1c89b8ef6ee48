/*
 * Checks the step from script text to commands, without an engine or a scene. A good script
 * becomes a list of commands in line order, each with its kind, its line number and its arguments
 * in typed fields. A bad line gives an error that starts with its number, and the list is then
 * empty, so a caller cannot run half a script. The last two tests cover text that needs care: the
 * escapes of `type`, and pieces of the script quoted in error messages.
 */
#include <gtest/gtest.h>

#include "scripting/script.h"

namespace tenfold::scripting {
namespace {

using K = ScriptCommand::Kind;

TEST(ScriptParse, ReadsEveryCommandWithItsArguments) {
    const auto parsed = ParseScript(
        "# a comment\n"
        "scene Game\n"
        "\n"
        "wait 0.5\n"
        "press 10 -20.5   # trailing comment\n"
        "move 100 200\n"
        "move 1 2 3\n"
        "release\n"
        "tap 5 6\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "clock +90\n"
        "clock 2027-02-28T23:59:30\n"
        "shot out.png\n"
        "record\n"
        "nodes Game/Grid\n"
        "nodes\n"
        "log\n"
        "sounds\n"
        "seed 42");
    ASSERT_EQ(parsed.error, "");
    // One kind for each command line above, in the same order; the comment and the blank line add
    // none. The indices further down count along this list, so a command inserted in the script
    // shifts them.
    const std::vector<K> kinds = {
        K::Scene,   K::Wait,       K::Press,      K::Move,     K::Move,     K::Release, K::Tap,
        K::KeyBack, K::Background, K::Foreground, K::ClockAdd, K::ClockSet, K::Shot,    K::Record,
        K::Nodes,   K::Nodes,      K::Log,        K::Sounds,   K::Seed};
    // This has to stop the test on a mismatch, because the checks below index up to 18.
    ASSERT_EQ(parsed.commands.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(parsed.commands[i].kind, kinds[i]) << i;
    const auto& c = parsed.commands;
    EXPECT_EQ(c[0].text, "Game");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_DOUBLE_EQ(c[2].x, 10);
    EXPECT_DOUBLE_EQ(c[2].y, -20.5);
    // A `move` without STEPS gets 10; the next one names 3.
    EXPECT_EQ(c[3].steps, 10);
    EXPECT_EQ(c[4].steps, 3);
    EXPECT_DOUBLE_EQ(c[10].seconds, 90);
    EXPECT_EQ(c[11].when.Year(), 2027);
    EXPECT_EQ(c[11].when.Day(), 28);
    EXPECT_EQ(c[11].when.Second(), 30);
    EXPECT_EQ(c[12].text, "out.png");
    EXPECT_EQ(c[14].text, "Game/Grid");
    EXPECT_EQ(c[15].text, "");
    EXPECT_EQ(c[18].seed, 42);
}

TEST(ScriptParse, BadLinesNameTheirNumberAndStopTheWholeScript) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Several cases sit at an edge. 3601 is one second over the limit, 1e300 is finite but fits no
    // integer type, and nan compares false with everything, so a bare "less than 0" test would let
    // it through. February 30 has the right shape but is no calendar day.
    const Case cases[] = {
        {"scene Game\njump 1 2", "line 2: unknown command \"jump\""},
        {"press 1", "line 1: usage: press X Y"},
        {"press a b", "line 1: X and Y must be numbers"},
        {"\n\nmove 1 2 0", "line 3: STEPS must be a whole number from 1"},
        {"move 1 2 2.5", "line 1: STEPS must be a whole number from 1"},
        {"wait -1", "line 1: usage: wait SECONDS (a number, 0 or more)"},
        {"wait nan", "line 1: usage: wait SECONDS (a number, 0 or more)"},
        {"key home", "line 1: usage: key back | key backspace"},
        {"wait 3601", "line 1: wait at most 3600 seconds at a time"},
        {"wait 1e12", "line 1: wait at most 3600 seconds at a time"},
        {"wait 1e300", "line 1: wait at most 3600 seconds at a time"},
        {"clock +1e12", "line 1: clock moves at most 34560000 seconds"},
        {"tap 1e300 0", "line 1: X and Y must lie within 100000 of the centre"},
        {"move 0 -2e5 3", "line 1: X and Y must lie within 100000 of the centre"},
        {"type",
         "line 1: usage: type TEXT (1 to 1024 bytes; \\# for '#', \\s for a space, "
         "\\\\ for '\\')"},
        {"type a\\qb",
         "line 1: usage: type TEXT (1 to 1024 bytes; \\# for '#', \\s for a "
         "space, \\\\ for '\\')"},
        {"clock 2026-02-30T10:00:00", "line 1: bad date-time (YYYY-MM-DDTHH:MM:SS)"},
        {"clock tomorrow", "line 1: bad date-time (YYYY-MM-DDTHH:MM:SS)"},
        {"shot picture.jpg", "line 1: usage: shot FILE.png"},
        {"shot a\x1b[2J.png",
         "line 1: shot FILE.png takes a path of printable ASCII, at most 1024 bytes"},
        {"release now", "line 1: release takes no argument"},
        {"scene", "line 1: usage: scene NAME"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseScript(c.script);
        EXPECT_EQ(parsed.error, c.error) << c.script;
        // Good lines before the bad one are dropped as well: in the first case `scene Game` is
        // valid, yet no command remains.
        EXPECT_TRUE(parsed.commands.empty()) << c.script;
    }
}

TEST(ScriptParse, TypeKeepsTheRestOfTheLineWithItsEscapes) {
    // The double space inside the name stays, while the spaces before the trailing comment go with
    // it. A space at the end therefore has to be written as \s, and a literal # as \#.
    const auto parsed = ParseScript(
        "type Zo\xC3\xAB  van Dijk   # the name\n"
        "type \\#1\\s\n"
        "type a\\\\b\n"
        "key backspace\n");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.commands.size(), 4u);
    EXPECT_EQ(parsed.commands[0].kind, K::Type);
    EXPECT_EQ(parsed.commands[0].text, "Zo\xC3\xAB  van Dijk");
    EXPECT_EQ(parsed.commands[1].text, "#1 ");
    EXPECT_EQ(parsed.commands[2].text, "a\\b");
    EXPECT_EQ(parsed.commands[3].kind, K::KeyBackspace);
    EXPECT_FALSE(ParseScript("type " + std::string(1025, 'x')).error.empty());
    EXPECT_EQ(ParseScript("type " + std::string(1024, 'x')).error, "");
}

TEST(ScriptParse, AnErrorQuotesAShortEscapedPieceOfTheLine) {
    // A ten-megabyte word with terminal escapes must not reach the terminal whole or raw.
    const std::string word = "\x1b[2J\x1b]0;owned\x07" + std::string(10 * 1024 * 1024, 'A');
    // Only the unknown word is quoted in the message, not its arguments.
    const auto parsed = ParseScript("wait 1\n" + word + " 1 2\n");
    EXPECT_TRUE(parsed.commands.empty());
    EXPECT_EQ(
        parsed.error,
        "line 2: unknown command \"\\x1B[2J\\x1B]0;owned\\x07AAAAAAAAAAAAAAAAAAAAAAAAAA...\"");
    // Quotes, backslashes and bytes outside ASCII are escaped too, so the quoted piece cannot seem
    // to end early or contain an escape of its own.
    EXPECT_EQ(QuoteForMessage("Zo\xC3\xAB \"q\" \\"), "Zo\\xC3\\xAB \\x22q\\x22 \\x5C");
}

}  // namespace
}  // namespace tenfold::scripting
