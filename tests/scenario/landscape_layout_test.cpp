// A wide window gets the landscape layout: the board grows to most of the window's height, the
// panel beside it overlaps nothing, and a piece still lands exactly where it is aimed, through
// the hold frame too and across a live turn of the window. A portrait window keeps its column.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "content/bot/bot.h"
#include "content/views/rotation_view.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

struct Window {
    float width, height;
    bool landscape;
};

std::string NameOf(const Window& w) {
    return std::to_string(int(w.width)) + "x" + std::to_string(int(w.height));
}

engine::ScreenMapping MappingOf(const Window& w) {
    engine::ScreenMapping m;
    m.windowWidth = w.width;
    m.windowHeight = w.height;
    return m;
}

engine::Rect Bounds(const engine::Node& node) {
    const auto corners = node.WorldCorners();
    engine::Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (engine::Vec2 p : corners) {
        r.xMin = std::min(r.xMin, p.x), r.xMax = std::max(r.xMax, p.x);
        r.yMin = std::min(r.yMin, p.y), r.yMax = std::max(r.yMax, p.y);
    }
    return r;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return std::min(a.xMax, b.xMax) > std::max(a.xMin, b.xMin) + 0.5f &&
           std::min(a.yMax, b.yMax) > std::max(a.yMin, b.yMin) + 0.5f;
}

const Window kWindows[] = {{1920, 1080, true},
                           {1280, 800, true},
                           {2048, 1536, true},
                           {1080, 1920, false},
                           {1080, 2340, false}};

class LandscapeLayout : public BoardScenario {
protected:
    ~LandscapeLayout() override { h.Engine().SetScreenMapping({}); }
    void StartIn(const Window& w, const GameData& record) {
        h.Engine().SetScreenMapping(MappingOf(w));
        Start(record);
    }
    /// Holds the piece over the board as a drop at `boardIndex` would, checks that its cells
    /// show at the board's pitch over the cells they will fill, and releases it.
    void DropCheckingTheHeldPiece(int slot, int boardIndex, const std::vector<int>& fills) {
        const engine::Vec2 from = RestPoint(slot), to = PointerFor(slot, boardIndex);
        h.Press(from);
        for (int i = 1; i <= 8; ++i) {
            h.Move(from + (to - from) * (static_cast<float>(i) / 8));
            h.Step();
        }
        h.StepSeconds(0.2);  // the pick-up's scale tween
        EXPECT_NEAR(Piece(slot).GetNode().LossyScale().x, Board().GetNode().LossyScale().x, 1e-3f)
            << "a held piece shows at the board's pitch";
        if (h.Engine().Mapping().CanvasSize().x > 2000) {
            EXPECT_GT(Piece(slot).GetNode().LossyScale().x, 1.25f) << "grown with the board";
        }
        std::vector<engine::Vec2> cells;
        for (const ShapeSquare* c : Piece(slot).Cells())
            if (c->GetNode().ActiveSelf()) cells.push_back(c->GetNode().WorldPosition().XY());
        ASSERT_EQ(cells.size(), fills.size());
        for (int index : fills) {
            const engine::Vec2 target = Cell(index).GetNode().WorldPosition().XY();
            const bool covered = std::any_of(cells.begin(), cells.end(), [&](engine::Vec2 c) {
                return std::abs(c.x - target.x) < 1 && std::abs(c.y - target.y) < 1;
            });
            EXPECT_TRUE(covered) << "no held cell over board cell " << index;
        }
        h.Release(to);
        h.Settle();
    }
};

TEST_F(LandscapeLayout, AWideWindowGrowsTheBoardAndLaysTheRestBesideItWithoutOverlap) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(NameOf(w));
        StartIn(w, Record({}, {"Shape4", "Shape3.2", "Shape1"}));
        const engine::Vec2 canvas = h.Engine().Mapping().CanvasSize();
        const engine::Rect board = Bounds(h.Get("Grid"));
        EXPECT_NEAR(board.Width(), board.Height(), 0.5f) << "the board stays square";
        if (!w.landscape) {
            // The portrait column as built: board, tray and buttons where they always were.
            EXPECT_NEAR(board.Height(), 1020, 0.5f);
            EXPECT_NEAR(board.xMin, -510, 0.5f);
            EXPECT_NEAR(board.yMax, 610, 0.5f);
            EXPECT_NEAR(h.CentreOf(h.Get("RotateButton")).x, content::kRotateButtonX, 0.5f);
            EXPECT_NEAR(RestPoint(1).x, content::kTrayOrigin.x + content::kTraySlotX[1], 0.5f);
            continue;
        }
        EXPECT_GE(board.Height() / canvas.y, 0.78f) << "the board fills most of the height";
        // The named pieces of the screen lie inside the window and clear of each other.
        // (A button's label or "+" is its own part, apart from it.)
        std::vector<std::pair<std::string, engine::Rect>> parts = {{"Grid", board}};
        for (const char* name :
             {"Shape1", "Shape2", "Shape3", "FrameStorageShape", "RotateButton", "MoreRotateButton",
              "CaseButton/Icon", "KeyNumber", "ScoreArea/Score", "Progress", "HighScore",
              "Keys/KeyIcon", "GetKeysButton", "SettingsButton"})
            parts.emplace_back(name, Bounds(h.Get(name)));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::Rect& r = parts[i].second;
            EXPECT_TRUE(r.xMin >= -canvas.x / 2 && r.xMax <= canvas.x / 2 &&
                        r.yMin >= -canvas.y / 2 && r.yMax <= canvas.y / 2)
                << parts[i].first << " leaves the window";
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(Overlap(r, parts[j].second))
                    << parts[i].first << " overlaps " << parts[j].first;
            }
        }
        // The tray and its buttons sit to the board's right, the top bar above it.
        for (const char* name : {"Shape1", "FrameStorageShape", "RotateButton", "CaseButton"})
            EXPECT_GT(Bounds(h.Get(name)).xMin, board.xMax) << name;
        EXPECT_GT(Bounds(h.Get("SettingsButton")).yMin, board.yMax);
        // What shows over the board's middle follows it.
        for (const char* name : {"NoMoves", "LetsStart", "NewBestAnimation"}) {
            const engine::Vec2 at = h.Get(name).WorldPosition().XY();
            EXPECT_NEAR(at.x, (board.xMin + board.xMax) / 2, 1) << name;
            EXPECT_NEAR(at.y, (board.yMin + board.yMax) / 2, 1) << name;
        }
    }
}

TEST_F(LandscapeLayout, APieceLandsOnTheCellsAimedAtInEveryWindowThroughTheFrameToo) {
    for (const Window& w : kWindows) {
        SCOPED_TRACE(NameOf(w));
        StartIn(w, Record({}, {"Shape4", "Shape3.2", "Shape1"}));
        DropCheckingTheHeldPiece(0, 88, {88, 89, 98, 99});  // the bottom-right corner
        EXPECT_EQ(OccupiedLook(), (std::vector<int>{88, 89, 98, 99}));
        DropCheckingTheHeldPiece(1, 0, {0, 10, 20});  // down the left edge from the top
        EXPECT_EQ(OccupiedLook(), (std::vector<int>{0, 10, 20, 88, 89, 98, 99}));
        // Parked in the frame, then dropped from it into the middle.
        const engine::Vec2 frame = h.CentreOf(h.Get("FrameStorageShape"));
        DropAtPoint(2, {frame.x, frame.y - content::kHeldPieceLift});
        h.StepSeconds(0.4);
        ASSERT_TRUE(Piece(3).IsAnyOfShapeSquareActive()) << "parked in the frame";
        EXPECT_NEAR(RestPoint(3).x, frame.x, 1);
        EXPECT_NEAR(RestPoint(3).y, frame.y, 1);
        DropCheckingTheHeldPiece(3, 45, {45});
        EXPECT_EQ(OccupiedLook(), (std::vector<int>{0, 10, 20, 45, 88, 89, 98, 99}));
    }
}

TEST_F(LandscapeLayout, TurningTheWindowLaysTheGameOutAgainAndDropsStayExact) {
    const Window portrait{1080, 1920, false}, wide{1920, 1080, true}, tall{1080, 2340, false};
    StartIn(portrait, Record({}, {"Shape4", "Shape3.2", "Shape1"}));
    const engine::Rect column = Bounds(h.Get("Grid"));
    const engine::Vec2 rotateButton = h.CentreOf(h.Get("RotateButton"));

    h.Engine().SetScreenMapping(MappingOf(wide));
    h.Step();
    EXPECT_GT(Bounds(h.Get("Grid")).Height(), column.Height() * 1.4f);
    DropCheckingTheHeldPiece(0, 0, {0, 1, 10, 11});  // the top-left corner

    h.Engine().SetScreenMapping(MappingOf(tall));
    h.Step();
    DropCheckingTheHeldPiece(1, 79, {79, 89, 99});

    h.Engine().SetScreenMapping(MappingOf(wide));
    h.Step();
    h.Engine().SetScreenMapping(MappingOf(portrait));
    h.Step();
    const engine::Rect back = Bounds(h.Get("Grid"));
    EXPECT_NEAR(back.xMin, column.xMin, 0.01f);
    EXPECT_NEAR(back.yMax, column.yMax, 0.01f);
    EXPECT_NEAR(back.Height(), column.Height(), 0.01f);
    EXPECT_NEAR(h.CentreOf(h.Get("RotateButton")).x, rotateButton.x, 0.01f);
    EXPECT_NEAR(h.CentreOf(h.Get("RotateButton")).y, rotateButton.y, 0.01f);
    DropCheckingTheHeldPiece(2, 9, {9});  // the top-right corner
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{0, 1, 9, 10, 11, 79, 89, 99}));
}

// The tutorial's first step in a wide window, and across a turn of it: the hand runs from the
// piece to the middle of the 2 x 2 gap wherever the layout puts them, and the piece lands there.
TEST_F(LandscapeLayout, TheTutorialsHandPointsFromThePieceToItsGapInEitherLayout) {
    Position from{}, to{};
    listen.Add(GameEvents::OnShowHand, [&](Position a, Position b) { from = a, to = b; });
    const auto pointsRight = [&] {
        const engine::Vec2 a = content::BoardCellCentre(44), b = content::BoardCellCentre(55);
        EXPECT_NEAR(from.x, RestPoint(1).x, 1e-2f);
        EXPECT_NEAR(from.y, RestPoint(1).y, 1e-2f);
        EXPECT_NEAR(to.x, (a.x + b.x) / 2, 1e-2f);
        EXPECT_NEAR(to.y, (a.y + b.y) / 2, 1e-2f);
    };
    h.Engine().SetScreenMapping(MappingOf({1920, 1080, true}));
    ASSERT_TRUE(h.Boot("Game"));  // a first run: the tutorial's step 1
    h.StepSeconds(0.8);
    ASSERT_TRUE(h.Get("Tutorial/Hand").ActiveSelf());
    pointsRight();
    EXPECT_GT(RestPoint(1).x, Bounds(h.Get("Grid")).xMax) << "from the panel beside the board";

    h.Engine().SetScreenMapping(MappingOf({1080, 1920, false}));
    h.Step();
    pointsRight();
    h.Engine().SetScreenMapping(MappingOf({2048, 1536, true}));
    h.Step();
    pointsRight();
    DropAt(1, 44);
    h.StepSeconds(1.6);
    EXPECT_EQ(GameManager::CurrentGameData().currentTutorialStep, 2);
}

// The bot and the move-log replay aim through the layout: the same seed plays the same game,
// cell for cell, in a wide window as in a portrait one.
TEST(LandscapeBot, TheSameSeedPlaysTheSameGameInAWideWindow) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-bot-landscape-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::vector<std::vector<bool>> portrait, wide;
    const auto a = content::bot::PlayBotGame(
        7, 40, dir, {.eachMove = [&](int, const std::vector<bool>& b) { portrait.push_back(b); }});
    const auto b = content::bot::PlayBotGame(
        7, 40, dir,
        {.eachMove = [&](int, const std::vector<bool>& b) { wide.push_back(b); },
         .windowWidth = 1920,
         .windowHeight = 1080});
    EXPECT_GT(a.moves, 10);
    ASSERT_EQ(wide.size(), portrait.size());
    for (std::size_t i = 0; i < portrait.size(); ++i)
        ASSERT_EQ(wide[i], portrait[i]) << "move " << i + 1;
    EXPECT_EQ(b.score, a.score);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tenfold::testing
