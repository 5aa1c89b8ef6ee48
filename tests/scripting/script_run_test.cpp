/*
 * Runs text scripts against the real scenes in a test harness and checks the exit code, the error,
 * the printed output and the game state left behind. A script goes through ParseScript to a
 * ScriptRunner, which drives the harness's engine, clock and log and writes to a string stream.
 * Tests that need a player record build the harness first, save the record, and only then open a
 * scene. Two tests close the loop: they record a session as a script, replay it in a fresh harness
 * and compare the results.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "content/bot/bot.h"
#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "online/name_input.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "scripting/script.h"
#include "scripting/script_runner.h"
#include "scripting/session_recorder.h"
#include "tests/support/harness.h"

namespace tenfold::scripting {
namespace {

// One harness with the outcome of its latest script. Run makes a new runner each time, but the
// harness and out stay, so a second script goes on in the same game and adds to the same output.
// The code starts at -1 so that a script that was never run cannot pass for a success, which is 0.
struct ScriptRun {
    support::Harness h{content::RegisterScenes};
    std::ostringstream out;
    int code = -1;
    std::string error;

    void Run(const std::string& text) {
        ScriptRunner runner(h.Engine(), h.Clock(), h.Log(), out);
        code = runner.Run(ParseScript(text), &error);
    }
};

// Call it once the harness exists and before the script opens a scene, as the callers here do.
void SaveFinishedTutorial() {
    GameData record;
    record.isTutorialDone = true;
    record.GenerateEmptyGrid();
    record.GenerateShapeData();
    ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
}

TEST(ScriptRun, InspectionCommandsPrintWhatThePlayerWouldSee) {
    ScriptRun run;
    SaveFinishedTutorial();
    run.Run(
        "scene Game\n"
        "sounds\n"
        "nodes Grid\n"
        "record\n");
    ASSERT_EQ(run.code, 0) << run.error;
    const std::string text = run.out.str();
    // The scene's tune starts with it.
    EXPECT_NE(text.find("Background volume=1 loop=true\n"), std::string::npos) << text;
    // The board lists its hundred cells, each at its place.
    EXPECT_NE(text.find("Grid ("), std::string::npos);
    // Counts lines indented by exactly two spaces, the direct children: "\n  A" counts, while "\n
    // A" is a deeper node and has a space at offset 3. The whole output is scanned, not only the
    // grid's part, so the check is a minimum.
    int cells = 0;
    for (size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at + 1))
        if (text.compare(at + 3, 1, " ") != 0) ++cells;
    EXPECT_GE(cells, 100);
    EXPECT_NE(text.find("\"isTutorialDone\": true"), std::string::npos);
    // A second `sounds` has nothing new to say.
    std::ostringstream again;
    // A new runner with its own stream over the same engine: the tune began before this runner
    // existed and must not be reported again.
    ScriptRunner runner(run.h.Engine(), run.h.Clock(), run.h.Log(), again);
    ASSERT_EQ(runner.Run(ParseScript("sounds\nlog\nlog"), nullptr), 0);
    EXPECT_EQ(again.str().find("Background"), std::string::npos);
}

TEST(ScriptRun, ClockAndWaitMoveGameTimeAndTheRecordAnswers) {
    ScriptRun run;
    SaveFinishedTutorial();
    // Read before the scene loads, so the loading frames count too: 3,600,000 + 62 * 16.67 is
    // about 3,601,033 ms. The tolerance of 2 ms is well under one frame, so a single frame more or
    // less fails.
    const std::int64_t before = run.h.Clock().UtcMilliseconds();
    run.Run("scene Game\nwait 1\nclock +3600\n");
    ASSERT_EQ(run.code, 0) << run.error;
    // Two frames of loading, sixty of waiting, and the hour.
    EXPECT_NEAR(static_cast<double>(run.h.Clock().UtcMilliseconds() - before),
                3'600'000 + 62 * 1000.0 / 60, 2);
}

TEST(ScriptRun, RuntimeFaultsStopWithTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"scene Nowhere", "line 1: no scene named \"Nowhere\""},
        {"scene Game\nnodes Canvas/Nothing", "line 2: no node \"Canvas/Nothing\""},
        {"release", "line 1: the pointer is not down"},
        {"press 0 0\npress 1 1", "line 2: the pointer is already down"},
        {"shot a.png", "line 1: screenshots need the SDL build"},
    };
    for (const auto& c : cases) {
        // A fresh harness for each case, since a script that stops halfway leaves its state
        // behind, such as a pointer still down.
        ScriptRun run;
        run.Run(c.script);
        EXPECT_EQ(run.code, 2) << c.script;
        EXPECT_EQ(run.error, c.error);
    }
}

TEST(ScriptRun, ABotGameRecordedReplaysToTheSameBoardTrayAndScore) {
    // Declared outside the block because the bot's harness and its data folder last only as long
    // as the block; the record and the script's text are copied out before that.
    std::optional<GameData> played;
    std::string script;
    {
        support::Harness bot;  // a temporary data folder for the bot's game
        const auto recording = bot.DataDir() / "game.script";
        // Seed 11 must turn up again in the recorded script, and the limit of 15 moves stops the
        // game there.
        const content::bot::BotGame game =
            content::bot::PlayBotGame(11, 15, bot.DataDir(), {.recordPath = recording});
        ASSERT_EQ(game.moves, 15);
        played = BinaryDataStream::Read(GameManager::gameDataKey);
        std::ifstream in(recording);
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    ASSERT_TRUE(played);
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // script begins with.
    EXPECT_EQ(script.rfind("# tenfold", 0), 0u);
    EXPECT_NE(script.find("\nseed 11\n"), std::string::npos);

    ScriptRun replay;
    SaveFinishedTutorial();
    replay.Run(script);
    ASSERT_EQ(replay.code, 0) << replay.error;
    const GameData& now = GameManager::CurrentGameData();
    EXPECT_EQ(now.gridStatus, played->gridStatus);
    EXPECT_EQ(now.shapeData, played->shapeData);
    EXPECT_EQ(now.currentScore, played->currentScore);
    // Without this, two games in which nothing was scored would also compare equal.
    EXPECT_GT(now.currentScore, 0);
}

constexpr const char* kNameField = "Canvas/Leaderboard/NameInputDialog/NameInputPopup/NameField";

TEST(ScriptRun, NodesListsNothingUnderAHiddenAncestor) {
    ScriptRun run;
    SaveFinishedTutorial();
    // The field's own flag is set, but its dialog is closed until the leaderboard opens.
    run.Run(std::string("scene Home\nnodes ") + kNameField + "\n");
    ASSERT_EQ(run.code, 0) << run.error;
    // The field's own flag is on, so the empty output shows that nodes goes by the ancestors too.
    // A hidden node is no error, whereas a missing one stops the script with code 2.
    ASSERT_TRUE(run.h.Get(kNameField).ActiveSelf());
    EXPECT_EQ(run.out.str(), "");
    std::ostringstream opened;
    ScriptRunner runner(run.h.Engine(), run.h.Clock(), run.h.Log(), opened);
    ASSERT_EQ(
        runner.Run(ParseScript(std::string("tap 430 860\nwait 0.5\nnodes ") + kNameField), nullptr),
        0);
    EXPECT_EQ(opened.str().rfind("NameField (0.0, 50.0)", 0), 0u) << opened.str();
}

TEST(ScriptRun, TypeHandsTextToTheOpenFieldInWindowSizedPieces) {
    ScriptRun run;
    SaveFinishedTutorial();
    // Typing with no field open is refused, as the window would not be taking text then.
    run.Run("scene Home\ntype Zoe");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.error, "line 2: no text field is open for typing");

    // Twenty backspaces empty the field before typing. The second use meets only 19 characters, so
    // a backspace on an empty field must not stop the script.
    std::string clear;
    for (int i = 0; i < 20; ++i) clear += "key backspace\n";
    // Forty bytes of two-byte characters: cut at a character's end, nothing is lost.
    const std::string accents = "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xA0";
    std::string longText;
    for (int i = 0; i < 4; ++i) longText += accents;
    ScriptRunner runner(run.h.Engine(), run.h.Clock(), run.h.Log(), run.out);
    std::string error;
    ASSERT_EQ(runner.Run(ParseScript("tap 430 860\nwait 0.5\n" + clear + "type " + longText +
                                     "\nkey backspace\n"),
                         &error),
              0)
        << error;
    auto* field = run.h.Get(kNameField).GetComponent<NameInputField>();
    ASSERT_NE(field, nullptr);
    // Twenty characters of two bytes were typed and one backspace followed: 38 of the 40 bytes
    // remain, because a whole character goes and not a single byte.
    EXPECT_EQ(field->Value(), longText.substr(0, longText.size() - 2));
    // The script itself reads \#1; the backslash keeps the # as text and does not reach the field.
    ASSERT_EQ(runner.Run(ParseScript(clear + "type Zo\xC3\xAB \\#1\n"), &error), 0) << error;
    EXPECT_EQ(field->Value(), "Zo\xC3\xAB #1");
}

// Outside text in a log line (a push message's title) reaches the terminal escaped, as in the
// log file; each `log` prints only what came since the last one.
TEST(ScriptRun, TheLogCommandPrintsLinesEscapedAndOnlyOnce) {
    ScriptRun run;
    SaveFinishedTutorial();
    // A bell, a terminal escape sequence and a line break, which must come out as visible \x07,
    // \x1b and \n. Printed raw, the line break would make the rest look like a log line of its
    // own.
    platform::GetLog().Info("title: bell\x07 clear\x1b[2J\nforged line");
    run.Run("log\nlog\n");
    ASSERT_EQ(run.code, 0) << run.error;
    const std::string text = run.out.str();
    EXPECT_NE(text.find("title: bell\\x07 clear\\x1b[2J\\nforged line\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find("\nforged line"), std::string::npos);
    // The first and the last match are the same one, so the second log command did not repeat the
    // line.
    EXPECT_EQ(text.find("title: bell"), text.rfind("title: bell"));
}

TEST(ScriptRun, ANameTypedInTheWindowIsRecordedAndReplayed) {
    // Holds what a script line could easily lose: a two-byte character, a #, a backslash and a
    // space at the end.
    const std::string name = "Zo\xC3\xAB #1 \\ x ";
    std::string script;
    {
        ScriptRun live;
        SaveFinishedTutorial();
        const auto file = live.h.DataDir() / "typed.script";
        {
            SessionRecorder recorder(live.h.Engine(), file, 5, live.h.Clock().LocalNow(), "Home");
            ASSERT_TRUE(recorder.Ok()) << recorder.Error();
            // The tap runs while the recorder is open, so the replay opens the field as well;
            // without that its type lines would be refused.
            live.Run("scene Home\ntap 430 860\nwait 0.5");
            ASSERT_EQ(live.code, 0) << live.error;
            // What the window does with SDL's text events: the field, then the recorder.
            for (int i = 0; i < 12; ++i)
                if (NameInputBackspace(live.h.Engine())) recorder.OnBackspace();
            // The cut after 4 bytes falls behind the two-byte character, and the second piece
            // starts with a space that must survive. Only a piece the field accepted is recorded,
            // and the first one is expected on a type line of its own.
            for (std::string_view piece :
                 {std::string_view(name).substr(0, 4), std::string_view(name).substr(4)})
                if (NameInputText(live.h.Engine(), piece)) recorder.OnTyped(piece);
            live.h.Step();
        }
        // The live field is checked first, so that a mismatch after the replay points to the
        // recording or its playback and not to the typing.
        ASSERT_EQ(live.h.Get(kNameField).GetComponent<NameInputField>()->Value(), name);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    EXPECT_NE(script.find("\ntype Zo\xC3\xAB\n"), std::string::npos) << script;
    ScriptRun replay;
    SaveFinishedTutorial();
    replay.Run(script);
    ASSERT_EQ(replay.code, 0) << replay.error << "\n" << script;
    EXPECT_EQ(replay.h.Get(kNameField).GetComponent<NameInputField>()->Value(), name);
}

}  // namespace
}  // namespace tenfold::scripting
