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
#include "scripting/script.h"
#include "scripting/script_runner.h"
#include "tests/support/harness.h"

namespace tenfold::scripting {
namespace {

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
    int cells = 0;
    for (size_t at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at + 1))
        if (text.compare(at + 3, 1, " ") != 0) ++cells;
    EXPECT_GE(cells, 100);
    EXPECT_NE(text.find("\"isTutorialDone\": true"), std::string::npos);
    // A second `sounds` has nothing new to say.
    std::ostringstream again;
    ScriptRunner runner(run.h.Engine(), run.h.Clock(), run.h.Log(), again);
    ASSERT_EQ(runner.Run(ParseScript("sounds\nlog\nlog"), nullptr), 0);
    EXPECT_EQ(again.str().find("Background"), std::string::npos);
}

TEST(ScriptRun, ClockAndWaitMoveGameTimeAndTheRecordAnswers) {
    ScriptRun run;
    SaveFinishedTutorial();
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
        ScriptRun run;
        run.Run(c.script);
        EXPECT_EQ(run.code, 2) << c.script;
        EXPECT_EQ(run.error, c.error);
    }
}

TEST(ScriptRun, ABotGameRecordedReplaysToTheSameBoardTrayAndScore) {
    std::optional<GameData> played;
    std::string script;
    {
        support::Harness bot;  // a temporary data folder for the bot's game
        const auto recording = bot.DataDir() / "game.script";
        const content::bot::BotGame game =
            content::bot::PlayBotGame(11, 15, bot.DataDir(), {}, recording);
        ASSERT_EQ(game.moves, 15);
        played = BinaryDataStream::Read(GameManager::gameDataKey);
        std::ifstream in(recording);
        std::stringstream text;
        text << in.rdbuf();
        script = text.str();
    }
    ASSERT_TRUE(played);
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
    EXPECT_GT(now.currentScore, 0);
}

}  // namespace
}  // namespace tenfold::scripting
