// The tray on the real "Game" scene: dealing, restoring, pop-in, the press guards and a whole
// game played to its end.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/shape_touch_area.h"
#include "content/bot/bot.h"
#include "services/services.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

TEST_F(BoardScenario, ANewRecordDealsThreePiecesAndLeavesTheFrameEmpty) {
    h.Random().QueueInts({5, 5, 5});  // the same definition may come in every slot
    Start(Record({}, {}));
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(Piece(slot).CurrentShapeData, nullptr);
        EXPECT_EQ(Piece(slot).CurrentShapeData->name, "Shape4");
        EXPECT_NEAR(Piece(slot).GetNode().transform.localScale.x, 0.44f, 1e-4f);  // popped in
    }
    EXPECT_FALSE(Piece(3).GetNode().ActiveSelf());
    const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->shapeData, (std::vector<std::optional<std::string>>{"Shape4", "Shape4",
                                                                          "Shape4", std::nullopt}));
}

TEST_F(BoardScenario, ARestoredTrayKeepsItsGapsAndTheFramePiece) {
    Start(Record({0, 99}, {"Shape2.1", "NoSuchPiece", std::nullopt, "Shape5"}));
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{0, 99}));
    EXPECT_EQ(Piece(0).CurrentShapeData->name, "Shape2.1");
    EXPECT_FALSE(Piece(1).GetNode().ActiveSelf());
    EXPECT_FALSE(Piece(2).GetNode().ActiveSelf());
    EXPECT_TRUE(h.Log().Contains("ShapeData can not found!"));
    EXPECT_TRUE(Piece(3).IsAnyOfShapeSquareActive());
    EXPECT_TRUE(h.Get("FrameStorageShape").GetComponent<FrameStorageShape>()->FrameOccupied);
    EXPECT_EQ(GameManager::CurrentGameData().shapeData[1], std::nullopt);
}

TEST_F(BoardScenario, TheServicesAnsweringAsTheNextGameLoadsKeepThatGamesRecord) {
    ASSERT_TRUE(StoreGame(Record({}, {"Shape8.1", "Shape1"})));
    ASSERT_TRUE(h.Boot("Game"));       // sets off the services' start-up check
    services::GetHosted().WaitIdle();  // its answer now waits in the engine's queue
    // The answer applies the remote values and saves in the new scene's first frame, before
    // that scene reads the save.
    Start(Record({}, {"Shape6.1", "Shape1"}));
    EXPECT_TRUE(h.Log().Contains("Firebase is ready for use."));
    ASSERT_NE(Piece(0).CurrentShapeData, nullptr);
    EXPECT_EQ(Piece(0).CurrentShapeData->name, "Shape6.1");
}

TEST_F(BoardScenario, APressWhilePoppingInDoesNotPickThePieceUp) {
    ASSERT_TRUE(BinaryDataStream::Save(Record({}, {"Shape1", "Shape1", "Shape1"}),
                                       GameManager::gameDataKey));
    ASSERT_TRUE(h.Boot("Game"));
    h.Step(3);
    const engine::Vec2 rest = RestPoint(0);
    h.Press(rest);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    h.Release(rest);
    h.StepSeconds(0.8);
    h.Press(rest);
    EXPECT_FALSE(Piece(0).IsOnStartPosition());
}

TEST_F(BoardScenario, PressesAndTapsWithinAFifthOfASecondAreIgnored) {
    Start(Record({}, {"Shape1", "Shape1", "Shape1"}));
    auto& touch = *Piece(0).GetNode().GetComponent<ShapeTouchArea>();
    const engine::Vec2 rest = RestPoint(0);
    h.Press(rest);
    EXPECT_FALSE(touch.CanDown());
    EXPECT_TRUE(touch.CanClick());
    h.Release(rest);
    // A lifted piece leaves the finger, so the router sends no tap: hand one over directly.
    touch.OnPointerClick(engine::PointerEvent{});
    EXPECT_FALSE(touch.CanClick());
    h.StepSeconds(0.1);
    EXPECT_FALSE(touch.CanDown());
    EXPECT_FALSE(touch.CanClick());
    h.StepSeconds(0.15);
    EXPECT_TRUE(touch.CanDown());
    EXPECT_TRUE(touch.CanClick());
}

TEST_F(BoardScenario, APressAndReleaseWithoutMovingLiftsThePieceAndDropsItThere) {
    Start(Record({}, {"Shape2.2", "Shape1", "Shape1"}));
    const engine::Vec2 rest = RestPoint(0);
    h.Press(rest);
    const engine::Vec3 lifted = Piece(0).GetNode().WorldPosition();
    EXPECT_NEAR(lifted.x, rest.x, 1e-3f);
    EXPECT_NEAR(lifted.y, rest.y + content::kHeldPieceLift, 1e-3f);
    h.Step(8);
    h.Release(rest);
    // Its upper cell lies over cell 90, the lower one below the board: refused.
    EXPECT_EQ(Count("MoveBack"), 1);
    h.StepSeconds(0.3);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
}

TEST(BoardGame, AWholeGameIsPlayedThroughGesturesToGameOver) {
    // One folder per process: several checkouts may run the suite at once.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-board-whole-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    int moves = 0;
    const auto game = content::bot::PlayBotGame(
        3, 0, dir, {.eachMove = [&](int move, const auto&) { moves = move; }});
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(moves, game.moves);
    EXPECT_GT(game.moves, 20);
    EXPECT_GE(game.score, game.moves);  // every landed cell scores one
    EXPECT_NE(content::bot::Summary(game).find("result=game_over"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tenfold::testing
