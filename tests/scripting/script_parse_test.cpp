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
    const std::vector<K> kinds = {K::Scene,   K::Wait,       K::Press,      K::Move,
                                  K::Move,    K::Release,    K::Tap,        K::KeyBack,
                                  K::Background, K::Foreground, K::ClockAdd, K::ClockSet,
                                  K::Shot,    K::Record,     K::Nodes,      K::Nodes,
                                  K::Log,     K::Sounds,     K::Seed};
    ASSERT_EQ(parsed.commands.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(parsed.commands[i].kind, kinds[i]) << i;
    const auto& c = parsed.commands;
    EXPECT_EQ(c[0].text, "Game");
    EXPECT_EQ(c[0].line, 2);
    EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
    EXPECT_DOUBLE_EQ(c[2].x, 10);
    EXPECT_DOUBLE_EQ(c[2].y, -20.5);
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
    const Case cases[] = {
        {"scene Game\njump 1 2", "line 2: unknown command \"jump\""},
        {"press 1", "line 1: usage: press X Y"},
        {"press a b", "line 1: X and Y must be numbers"},
        {"\n\nmove 1 2 0", "line 3: STEPS must be a whole number from 1"},
        {"move 1 2 2.5", "line 1: STEPS must be a whole number from 1"},
        {"wait -1", "line 1: usage: wait SECONDS (a number, 0 or more)"},
        {"wait nan", "line 1: usage: wait SECONDS (a number, 0 or more)"},
        {"key home", "line 1: usage: key back"},
        {"clock 2026-02-30T10:00:00", "line 1: bad date-time (YYYY-MM-DDTHH:MM:SS)"},
        {"clock tomorrow", "line 1: bad date-time (YYYY-MM-DDTHH:MM:SS)"},
        {"shot picture.jpg", "line 1: usage: shot FILE.png"},
        {"release now", "line 1: release takes no argument"},
        {"scene", "line 1: usage: scene NAME"},
    };
    for (const auto& c : cases) {
        const auto parsed = ParseScript(c.script);
        EXPECT_EQ(parsed.error, c.error) << c.script;
        EXPECT_TRUE(parsed.commands.empty()) << c.script;
    }
}

}  // namespace
}  // namespace tenfold::scripting
