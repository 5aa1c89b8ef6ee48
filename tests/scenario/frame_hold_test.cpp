// The hold frame on the real "Game" scene: parking pieces, the hover look, the frame's own
// piece, the deals and game-over tests that follow, and popups.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/bot/bot.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

class FrameScenario : public BoardScenario {
protected:
    void SetUp() override {
        BoardScenario::SetUp();
        listen.Add(GameEvents::OnCheckGameOver, [this] { ++gameOverTests; });
        listen.Add(GameEvents::RequestNewShapes, [this] { ++deals; });
    }
    FrameStorageShape& Frame() {
        return *h.Get("FrameStorageShape").GetComponent<FrameStorageShape>();
    }
    /// Enters the scene; the restored tray's own game-over test is not counted.
    void Start(const GameData& record) {
        BoardScenario::Start(record);
        gameOverTests = 0;
    }
    bool HoverShown() { return Frame().hoverFrame->GetNode().ActiveSelf(); }
    /// The pointer point that holds a piece centred over the frame.
    engine::Vec2 OverFrame() {
        const engine::Vec2 frame = h.CentreOf(Frame().GetNode());
        return {frame.x, frame.y - content::kHeldPieceLift};
    }
    /// Drags the piece over the frame and releases it there.
    void ParkPiece(int slot) { DropAtPoint(slot, OverFrame()); }
    std::vector<std::optional<std::string>> StoredTray() {
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        return stored ? stored->shapeData : std::vector<std::optional<std::string>>{};
    }
    int gameOverTests = 0;
    int deals = 0;
};

TEST_F(FrameScenario, ParkingAPieceMovesItsDefinitionIntoTheFrameAndDealsNothing) {
    Start(Record({}, {"Shape7.1", "Shape1", "Shape2.1"}));
    ShapeData* parked = Piece(0).CurrentShapeData;
    ParkPiece(0);
    EXPECT_EQ(Count("MoveBack"), 0);
    h.StepSeconds(0.35);  // the 0.25 s travel
    EXPECT_FALSE(Piece(0).GetNode().ActiveSelf());
    EXPECT_TRUE(Piece(3).IsAnyOfShapeSquareActive());
    EXPECT_EQ(Piece(3).CurrentShapeData, parked);
    EXPECT_TRUE(Piece(3).IsOnStartPosition());
    EXPECT_NEAR(Piece(3).GetNode().transform.localScale.x, 0.44f, 1e-4f);  // no pop-in
    EXPECT_TRUE(Frame().FrameOccupied);
    EXPECT_TRUE(Frame().IsShapeEnter);  // held true by the frame piece's own cells
    EXPECT_FALSE(HoverShown());
    EXPECT_EQ(StoredTray(), (std::vector<std::optional<std::string>>{std::nullopt, "Shape1",
                                                                     "Shape2.1", "Shape7.1"}));
    h.StepSeconds(0.6);
    EXPECT_EQ(deals, 0);
    EXPECT_EQ(gameOverTests, 0);
    EXPECT_EQ(Piece(1).CurrentShapeData->name, "Shape1");
}

TEST_F(FrameScenario, ParkingTheLastTrayPieceDealsANewTrayAndTestsForGameOverLater) {
    Start(Record({}, {std::nullopt, "Shape5", std::nullopt}));
    ParkPiece(1);
    h.StepSeconds(0.35);
    EXPECT_EQ(deals, 1);
    for (int slot = 0; slot < 3; ++slot) EXPECT_TRUE(Piece(slot).GetNode().ActiveSelf()) << slot;
    EXPECT_EQ(Piece(3).CurrentShapeData->name, "Shape5");
    h.StepSeconds(0.3);
    EXPECT_EQ(gameOverTests, 0);
    h.StepSeconds(0.2);  // half a second after the deal
    EXPECT_EQ(gameOverTests, 1);
    EXPECT_EQ(StoredTray()[3], "Shape5");
}

TEST_F(FrameScenario, TheHoverLookFollowsAPieceOverTheFreeFrameOnly) {
    Start(Record({}, {"Shape1", "Shape4", std::nullopt}));
    const engine::Vec2 rest = RestPoint(0);
    h.Press(rest);
    for (int i = 1; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        h.Move({rest.x + (OverFrame().x - rest.x) * t, rest.y + (OverFrame().y - rest.y) * t});
    }
    EXPECT_TRUE(Frame().IsShapeEnter);
    EXPECT_TRUE(HoverShown());
    h.Move({0, 100});  // over the board
    h.Move({0, 100});
    EXPECT_FALSE(Frame().IsShapeEnter);
    EXPECT_FALSE(HoverShown());
    h.Move(OverFrame());
    h.Move(OverFrame());
    h.Release(OverFrame());
    h.StepSeconds(0.35);
    ASSERT_TRUE(Frame().FrameOccupied);
    EXPECT_FALSE(HoverShown());
    // Over the occupied frame: no highlight, and the piece is refused.
    h.StepSeconds(0.3);
    ParkPiece(1);
    EXPECT_FALSE(HoverShown());
    EXPECT_EQ(Count("MoveBack"), 1);
    h.StepSeconds(0.3);
    EXPECT_TRUE(Piece(1).IsOnStartPosition());
    EXPECT_EQ(Piece(3).CurrentShapeData->name, "Shape1");
}

TEST_F(FrameScenario, ARestoredFramePieceRefusesAnotherAndGoesBackWhenItFitsNowhere) {
    Start(Record({}, {"Shape1", std::nullopt, std::nullopt, "Shape4"}));
    ASSERT_TRUE(Frame().FrameOccupied);
    ParkPiece(0);
    EXPECT_EQ(Count("MoveBack"), 1);
    h.StepSeconds(0.3);
    EXPECT_TRUE(Piece(0).IsOnStartPosition());
    // The frame's own piece dropped below the board travels back into the frame.
    DropAtPoint(3, {0, -800});
    EXPECT_EQ(Count("MoveBack"), 2);
    h.StepSeconds(0.3);
    EXPECT_TRUE(Piece(3).IsOnStartPosition());
    EXPECT_TRUE(Frame().FrameOccupied);
}

TEST_F(FrameScenario, TheFramePieceLandingOnTheBoardFreesTheFrame) {
    Start(Record({}, {"Shape1", std::nullopt, std::nullopt, "Shape4"}));
    DropAt(3, 44);
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{44, 45, 54, 55}));
    EXPECT_FALSE(Piece(3).GetNode().ActiveSelf());
    EXPECT_FALSE(Frame().FrameOccupied);
    h.Step(2);
    EXPECT_FALSE(Frame().IsShapeEnter);
    EXPECT_EQ(StoredTray()[3], std::nullopt);
    // And it takes a piece again.
    ParkPiece(0);
    h.StepSeconds(0.35);
    EXPECT_TRUE(Frame().FrameOccupied);
    EXPECT_EQ(Piece(3).CurrentShapeData->name, "Shape1");
    EXPECT_EQ(deals, 1);  // that was the last tray piece
}

TEST_F(FrameScenario, WhileAPopupShowsTheFrameIgnoresPieces) {
    Start(Record({}, {"Shape1", "Shape1", std::nullopt}));
    GameEvents::OnPopupShow(true);
    h.Step();
    const engine::Vec2 rest = RestPoint(0);
    h.Press(rest);
    h.Move(OverFrame());
    h.Move(OverFrame());
    EXPECT_FALSE(Frame().IsShapeEnter);
    EXPECT_FALSE(HoverShown());
    h.Release(OverFrame());
    EXPECT_EQ(Count("MoveBack"), 1);
    h.StepSeconds(0.35);
    EXPECT_FALSE(Frame().FrameOccupied);
    GameEvents::OnPopupShow(false);
    ParkPiece(0);
    h.StepSeconds(0.35);
    EXPECT_TRUE(Frame().FrameOccupied);
}

// With nothing fitting, the frame decides whether the game goes on (tray pieces: two 3 x 3).
struct StuckCase {
    const char* name;
    std::vector<std::optional<std::string>> tray;
    int gameOvers;
};

class FrameGameOver : public FrameScenario, public ::testing::WithParamInterface<StuckCase> {};

// Every 3 x 3 box of the board holds an occupied cell; single cells still fit.
std::vector<int> Checkered() {
    std::vector<int> cells;
    for (int i = 0; i < 100; ++i)
        if ((i / 10) % 2 == 0 && (i % 10) % 2 == 0) cells.push_back(i);
    return cells;
}

TEST_P(FrameGameOver, TheTestAfterADropCountsTheFrame) {
    StuckCase c = GetParam();
    c.tray.resize(4);
    c.tray[2] = "Shape1";  // dropped to run the test
    Start(Record(Checkered(), c.tray));
    DropAt(2, 1);
    EXPECT_EQ(gameOvers, c.gameOvers);
}

INSTANTIATE_TEST_SUITE_P(
    Frame, FrameGameOver,
    ::testing::Values(StuckCase{"OneStuckAndAFreeFrame", {"Shape5"}, 0},
                      StuckCase{"TwoStuckAndAFreeFrame", {"Shape5", "Shape5"}, 1},
                      StuckCase{"OneStuckAndAStuckFramePiece",
                                {"Shape5", std::nullopt, std::nullopt, "Shape5"},
                                1},
                      StuckCase{"OneStuckAndAFittingFramePiece",
                                {"Shape5", std::nullopt, std::nullopt, "Shape1"},
                                0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tenfold::testing

namespace tenfold::testing {
namespace {

TEST(FrameBot, ABotLeftWithOneStuckPieceParksItAndPlaysOnToGameOver) {
    // One folder per process: several checkouts may run the suite at once.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-frame-bot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    int parked = 0;
    engine::Subscriptions listen;
    // Seed 1 gets stuck with a single piece and a free frame on its way.
    const auto game = content::bot::PlayBotGame(
        1, 0, dir, {.eachFrame = [&] {
            // The bot's own engine holds the events: listen from its first frame on.
            if (listen.Count() == 0)
                listen.Add(GameEvents::ShapeSavedAnimationComplete, [&](Shape*) { ++parked; });
            return true;
        }});
    EXPECT_GE(parked, 1);
    EXPECT_TRUE(game.gameOver);
    EXPECT_NE(content::bot::Summary(game).find("result=game_over"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tenfold::testing
