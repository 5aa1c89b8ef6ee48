// The move log of a game played on the real "Game" scene, checked by replaying it through the
// same scene: a bot's game verifies to its own score, a tampered log is refused with its reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "board/grid.h"
#include "board/move_log_recorder.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "board/shape_storage.h"
#include "content/bot/bot.h"
#include "content/bot/headless_play.h"
#include "content/replay/move_log_replay.h"
#include "content/scenes/register_scenes.h"
#include "content/views/game_board.h"
#include "content/views/rotation_view.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "economy/get_rotation_board.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "session/move_log.h"

namespace tenfold::testing {
namespace {

using content::kRotateButtonX;
using content::kRotateButtonY;
using content::PointerToDropAt;
using content::RegisterScenes;
using content::replay::ReplayMoveLog;
using session::LoggedMove;
using session::MoveLog;

// Other test runs share the machine: each process has folders of its own.
std::filesystem::path FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

MoveLog BotLog(std::uint64_t seed, int maxMoves, const std::filesystem::path& dir,
               content::bot::BotGame* game = nullptr) {
    MoveLog log;
    const auto played = content::bot::PlayBotGame(seed, maxMoves, dir, {.moveLog = &log});
    if (game) *game = played;
    return log;
}

TEST(MoveLogVerify, EveryBotGameOfASeedRunReachesItsOwnScore) {
    const auto dir = FreshDir("tenfold-verify-bot");
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        content::bot::BotGame game;
        const MoveLog log = BotLog(seed, 0, dir, &game);
        ASSERT_TRUE(game.gameOver) << "seed " << seed;
        EXPECT_EQ(log.score, game.score) << "seed " << seed;
        // Through the log's text, as the service receives it.
        std::string why;
        const auto read = session::ParseMoveLog(session::ToJson(log), &why);
        ASSERT_TRUE(read) << why;
        const auto verdict = ReplayMoveLog(*read, dir);
        EXPECT_TRUE(verdict.accepted) << "seed " << seed << ": " << verdict.reason;
        EXPECT_EQ(verdict.score, game.score) << "seed " << seed;
    }
    std::filesystem::remove_all(dir);
}

// Combos need clears within five seconds on the player's clock, so a slower player's game
// scores otherwise; the replay follows the log's times to that game's own score.
TEST(MoveLogVerify, APlayersPaceDecidesTheCombosAndTheReplayFollowsIt) {
    const auto dir = FreshDir("tenfold-verify-times");
    content::bot::BotGame quick;
    const MoveLog quickLog = BotLog(5, 80, dir, &quick);
    MoveLog slowLog;
    const content::bot::BotGame slow =
        content::bot::PlayBotGame(5, 80, dir, {.moveLog = &slowLog, .thinkMilliseconds = 6000});
    ASSERT_NE(slow.score, quick.score) << "the pace should change the combos";
    for (const auto& [log, score] : {std::pair{&quickLog, quick.score}, {&slowLog, slow.score}}) {
        const auto verdict = ReplayMoveLog(*log, dir);
        EXPECT_TRUE(verdict.accepted) << verdict.reason;
        EXPECT_EQ(verdict.score, score);
    }
    // The quick game's moves told at the slow pace claim a score that pace does not reach.
    MoveLog retimed = quickLog;
    for (std::size_t i = 0; i < retimed.moves.size(); ++i)
        retimed.moves[i].time = slowLog.moves[std::min(i, slowLog.moves.size() - 1)].time;
    EXPECT_FALSE(ReplayMoveLog(retimed, dir).accepted);
    std::filesystem::remove_all(dir);
}

TEST(MoveLogVerify, TamperedLogsAreRefusedWithTheirReason) {
    const auto dir = FreshDir("tenfold-verify-tampered");
    MoveLog full = BotLog(1, 0, dir);
    const MoveLog played = BotLog(1, 40, dir);
    ASSERT_EQ(played.moves.size(), 40u);
    ASSERT_EQ(played.moves[0].kind, LoggedMove::Kind::Place);
    struct Case {
        const char* name;
        std::function<void(MoveLog&)> tamper;
        const char* reason;
    };
    const Case cases[] = {
        {"one point more", [](MoveLog& l) { l.score += 1; }, "the replay reaches"},
        {"a piece not dealt",
         [](MoveLog& l) {
             l.moves[10].piece = l.moves[10].piece == "Shape1.1" ? "Shape2.1" : "Shape1.1";
         },
         "was not dealt"},
        {"a move onto a full cell", [](MoveLog& l) { l.moves[1].cell = l.moves[0].cell; },
         "do not let"},
        {"a piece off the board", [](MoveLog& l) { l.moves[3].cell = 99; }, "do not let"},
        {"an empty slot", [](MoveLog& l) { l.moves[1].slot = l.moves[0].slot; }, "no piece"},
        {"times too fast", [](MoveLog& l) { l.moves[6].time = l.moves[5].time + 100; },
         "faster than a person"},
        {"time going back", [](MoveLog& l) { l.moves[6].time = l.moves[5].time - 1; }, "goes back"},
        {"turns without rotations",
         [](MoveLog& l) {
             l.rotations = 0;
             l.moves[0].turns = 1;
         },
         "turns beyond the rotations held"},
        {"a revive in the middle of a game",
         [](MoveLog& l) {
             LoggedMove revive;
             revive.kind = LoggedMove::Kind::Revive;
             revive.time = l.moves[2].time;
             l.moves.insert(l.moves.begin() + 3, revive);
         },
         "while the game was not over"},
    };
    for (const Case& c : cases) {
        MoveLog log = played;
        c.tamper(log);
        const auto verdict = ReplayMoveLog(log, dir);
        EXPECT_FALSE(verdict.accepted) << c.name;
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos)
            << c.name << ": " << verdict.reason;
    }
    // A move after the end of a finished game.
    LoggedMove extra = full.moves.back();
    extra.time += 1000;
    full.moves.push_back(extra);
    const auto after = ReplayMoveLog(full, dir);
    EXPECT_FALSE(after.accepted);
    EXPECT_NE(after.reason.find("already over"), std::string::npos) << after.reason;
    std::filesystem::remove_all(dir);
}

MoveLog RevivedBotLog(std::uint64_t seed, const std::filesystem::path& dir) {
    MoveLog log;
    content::bot::PlayBotGame(seed, 0, dir, {.moveLog = &log, .revive = true});
    return log;
}

std::size_t ReviveAt(const MoveLog& log) {
    for (std::size_t i = 0; i < log.moves.size(); ++i)
        if (log.moves[i].kind == LoggedMove::Kind::Revive) return i;
    return log.moves.size();
}

// The revive's lines come from the game's own deal generator: the game goes on after it, on the
// device and in the replay alike.
TEST(MoveLogVerify, ARevivedGameReplaysToItsScore) {
    const auto dir = FreshDir("tenfold-verify-revive");
    int revived = 0;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        const MoveLog log = RevivedBotLog(seed, dir);
        const std::size_t revive = ReviveAt(log);
        // A game over within its first half minute gets no offer.
        if (revive == log.moves.size()) continue;
        ++revived;
        ASSERT_LT(revive + 1, log.moves.size()) << "seed " << seed << ": no move after the revive";
        std::string why;
        const auto read = session::ParseMoveLog(session::ToJson(log), &why);
        ASSERT_TRUE(read) << why;
        const auto verdict = ReplayMoveLog(*read, dir);
        EXPECT_TRUE(verdict.accepted) << "seed " << seed << ": " << verdict.reason;
        EXPECT_EQ(verdict.score, log.score) << "seed " << seed;
    }
    EXPECT_GE(revived, 3);
    // One revive a game, and only after its end.
    MoveLog twice = RevivedBotLog(1, dir);
    const std::size_t at = ReviveAt(twice);
    ASSERT_LT(at, twice.moves.size());
    LoggedMove again = twice.moves[at];
    again.time = twice.moves.back().time + 1000;
    twice.moves.push_back(again);
    const auto second = ReplayMoveLog(twice, dir);
    EXPECT_FALSE(second.accepted);
    EXPECT_NE(second.reason.find("offered no revive"), std::string::npos) << second.reason;
    std::filesystem::remove_all(dir);
}

// A turn paid for by a rotation is played through the rotate button and taps as a player does.
TEST(MoveLogVerify, ATurnedPieceIsReplayedTurned) {
    const auto dir = FreshDir("tenfold-verify-turn");
    MoveLog log = BotLog(1, 1, dir);
    ASSERT_EQ(log.moves.size(), 1u);
    log.rotations = 3;
    log.moves[0].turns = 1;
    log.moves[0].cell = 0;
    const std::string dealt = log.moves[0].piece;
    // The log still names the piece before its turn: the replay says what the turn made of it.
    const auto named = ReplayMoveLog(log, dir);
    ASSERT_FALSE(named.accepted);
    const auto holds = named.reason.find("holds ");
    ASSERT_NE(holds, std::string::npos) << named.reason;
    const std::string turned = named.reason.substr(holds + 6, named.reason.size() - holds - 7);
    EXPECT_NE(turned, dealt);
    log.moves[0].piece = turned;
    log.score = 0;
    const auto reached = ReplayMoveLog(log, dir);
    ASSERT_FALSE(reached.accepted);
    ASSERT_GT(reached.score, 0) << reached.reason;
    log.score = reached.score;
    const auto verdict = ReplayMoveLog(log, dir);
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    std::filesystem::remove_all(dir);
}

TEST(MoveLogVerify, OnlyAWellFormedLogIsRead) {
    const std::string move =
        R"({"kind":"place","slot":0,"piece":"Shape1.1","turns":0,"cell":0,"t":500})";
    auto with = [&](const std::string& field, const std::string& moveText = "") {
        return R"({"seed":"7","rotations":1,"keys":0,"moves":[)" +
               (moveText.empty() ? move : moveText) + "]," + field + "}";
    };
    std::string why;
    ASSERT_TRUE(session::ParseMoveLog(with(R"("score":1)"), &why)) << why;
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"not json", "not JSON"},
        {"[1]", "not a JSON object"},
        {R"({"seed":7,"rotations":1,"keys":0,"moves":[],"score":0})", "seed"},
        {R"({"seed":"-7","rotations":1,"keys":0,"moves":[],"score":0})", "seed"},
        {R"({"seed":"99999999999999999999","rotations":1,"keys":0,"moves":[],"score":0})", "seed"},
        {with(R"("score":9007199254740993)"), "out of range"},
        {with(R"("score":18446744073709551615)"), "out of range"},
        {with(R"("score":1.5)"), "whole number"},
        {with(R"("score":1)",
              R"({"kind":"place","slot":0,"piece":"Shape1.1","turns":0,"cell":100,"t":500})"),
         "out of range"},
        {with(R"("score":1)",
              R"({"kind":"place","slot":4,"piece":"Shape1.1","turns":0,"cell":1,"t":500})"),
         "out of range"},
        {with(R"("score":1)", R"({"kind":"jump","t":500})"), "kind"},
        {with(R"("score":1)", R"({"kind":"hold","slot":0,"turns":0,"t":500})"), "piece"},
        {std::string(session::kMaxMoveLogBytes + 1, ' '), "larger than"},
    };
    for (const auto& c : cases) {
        why.clear();
        EXPECT_FALSE(session::ParseMoveLog(c.text, &why)) << c.text.substr(0, 80);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.text.substr(0, 80) << ": " << why;
    }
}

// A case opened in the middle of a game, on the real scene with its own case button: the log
// keeps the purchase, and the turns the bought rotations paid for replay.
TEST(MoveLogVerify, ACaseBoughtMidGamePaysForTheTurnsAfterIt) {
    const auto dir = FreshDir("tenfold-verify-case-bought");
    constexpr std::uint64_t kSeed = 11;
    MoveLog log;
    int rotationsLeft = -1;
    {
        content::bot::HeadlessPlatform scope(kSeed, dir, "bought.log");
        GameData record;
        record.isTutorialDone = true;
        record.keys = 15;
        record.numberOfRotation = 0;
        record.GenerateEmptyGrid();
        record.GenerateShapeData();
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        engine::Engine engine;
        engine.SetErrorSink(platform::LogError);
        RegisterScenes(engine);
        session::MoveLogRecorder recorder(kSeed);
        content::bot::Hands hands(engine, scope.Clock());
        ASSERT_TRUE(engine.LoadScene("Game"));
        hands.Step(2);
        recorder.Begin();
        auto* grid = engine.Find("Grid")->GetComponent<Grid>();
        auto* tray = engine.Find("Shapes")->GetComponent<ShapeStorage>();
        auto idle = [&] { hands.WaitUntilIdle(*grid, *tray, [] { return false; }); };
        // On the empty board any piece fits with its box at the top-left corner.
        idle();
        Shape& first = *tray->shapeList[0];
        hands.Gesture(first, PointerToDropAt(*first.CurrentShapeData, 0));
        idle();
        // A video watched from the rotation board pays the keys still missing; the case button
        // lights when the board says so, a second later.
        engine.Find("RotationBoard")
            ->GetComponent<GetRotationBoard>()
            ->WatchRewardedVideoComplete(true);
        hands.Step(70);
        const engine::Vec3 caseAt = engine.Find("CaseButton")->WorldPosition();
        hands.Tap({caseAt.x, caseAt.y});
        idle();
        ASSERT_EQ(GameManager::CurrentGameData().numberOfRotation, 5);
        hands.Step(5 * 60);  // the opening ends; the rotate button shows the count
        hands.Tap({kRotateButtonX, kRotateButtonY});
        Shape* turned = nullptr;
        for (std::size_t slot = 1; slot < 3 && !turned; ++slot) {
            Shape& piece = *tray->shapeList[slot];
            const std::string dealt = piece.CurrentShapeData->name;
            const engine::Vec3 rest = piece.GetNode().WorldPosition();
            // The first tap on a freshly dealt piece is swallowed.
            for (int tap = 0; tap < 2 && !turned; ++tap) {
                hands.Tap({rest.x, rest.y});
                if (piece.CurrentShapeData->name != dealt) turned = &piece;
            }
        }
        ASSERT_NE(turned, nullptr) << "no piece of the tray turns into another shape";
        // Rows 5 to 9 are still empty.
        hands.Gesture(*turned, PointerToDropAt(*turned->CurrentShapeData, 50));
        idle();
        rotationsLeft = GameManager::CurrentGameData().numberOfRotation;
        log = recorder.Finish();
    }
    ASSERT_EQ(rotationsLeft, 4) << "the turned piece did not land";
    ASSERT_EQ(log.moves.size(), 4u) << session::ToJson(log);
    EXPECT_EQ(log.moves[1].kind, LoggedMove::Kind::Keys);
    EXPECT_EQ(log.moves[1].got, 10);
    EXPECT_EQ(log.moves[2].kind, LoggedMove::Kind::BuyRotations);
    EXPECT_EQ(log.moves[2].paid, 25);
    EXPECT_EQ(log.moves[2].got, 5);
    EXPECT_GT(log.moves[3].turns, 0);
    std::string why;
    const auto read = session::ParseMoveLog(session::ToJson(log), &why);
    ASSERT_TRUE(read) << why;
    const auto verdict = ReplayMoveLog(*read, dir);
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    EXPECT_EQ(verdict.score, log.score);
    // The log without its purchase is the game the replay used to refuse.
    MoveLog unbought = *read;
    unbought.moves.erase(unbought.moves.begin() + 2);
    const auto refused = ReplayMoveLog(unbought, dir);
    EXPECT_FALSE(refused.accepted);
    EXPECT_NE(refused.reason.find("turns beyond the rotations held"), std::string::npos)
        << refused.reason;

    // Keys are the replay's own count: a purchase they cannot pay, or at a price the game
    // does not sell at, is refused.
    struct Case {
        const char* name;
        std::function<void(MoveLog&)> tamper;
        const char* reason;  // empty: still verifies
    };
    const Case cases[] = {
        {"one key short", [](MoveLog& l) { l.keys = 14; }, "with 24 keys held"},
        {"a case bought twice", [](MoveLog& l) { l.moves.insert(l.moves.begin() + 2, l.moves[2]); },
         "keys held"},
        {"a cheaper case", [](MoveLog& l) { l.moves[2].paid = 1; }, "the game sells 5 for 25"},
        {"a bigger case", [](MoveLog& l) { l.moves[2].got = 50; }, "the game sells 5 for 25"},
        {"the keys held from the start",
         [](MoveLog& l) {
             l.keys = 25;
             l.moves.erase(l.moves.begin() + 1);
         },
         ""},
        {"more keys than a reward pays",
         [](MoveLog& l) {
             l.keys = 0;
             l.moves[1].got = 1000;
         },
         "more than any reward pays"},
    };
    for (const Case& c : cases) {
        MoveLog tampered = *read;
        c.tamper(tampered);
        const auto v = ReplayMoveLog(tampered, dir);
        if (*c.reason == '\0') {
            EXPECT_TRUE(v.accepted) << c.name << ": " << v.reason;
            continue;
        }
        EXPECT_FALSE(v.accepted) << c.name;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.name << ": " << v.reason;
    }
    std::filesystem::remove_all(dir);
}

// The more-rotations video's reward is the game's own two rotations, whatever the log says.
TEST(MoveLogVerify, AVideosRotationsPayForTurns) {
    const auto dir = FreshDir("tenfold-verify-video-rotations");
    MoveLog log = BotLog(1, 1, dir);
    ASSERT_EQ(log.moves.size(), 1u);
    log.rotations = 0;
    log.moves[0].turns = 1;
    log.moves[0].cell = 0;
    log.moves[0].time = std::max<std::int64_t>(log.moves[0].time, 1000);
    const auto without = ReplayMoveLog(log, dir);
    EXPECT_NE(without.reason.find("turns beyond the rotations held"), std::string::npos)
        << without.reason;
    LoggedMove video;
    video.kind = LoggedMove::Kind::VideoRotations;
    video.time = 200;
    log.moves.insert(log.moves.begin(), video);
    // Now the turn is taken: the replay names the turned piece it holds.
    const auto with = ReplayMoveLog(log, dir);
    EXPECT_NE(with.reason.find("was not dealt"), std::string::npos) << with.reason;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tenfold::testing
