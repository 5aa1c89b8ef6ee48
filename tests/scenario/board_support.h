#pragma once
// Shared pieces of the board scenario tests: the real "Game" scene from a stored record, and
// gestures that carry a tray piece so that a given cell of it lands on a given board cell.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/frame_storage_shape.h"
#include "board/grid.h"
#include "board/grid_square.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "board/shape_square.h"
#include "board/shape_storage.h"
#include "content/scenes/register_scenes.h"
#include "content/views/game_board.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "services/services.h"
#include "tests/scenario/stored_game.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

class BoardScenario : public ::testing::Test {
protected:
    BoardScenario() : h(content::RegisterScenes) {}

    /// A record past the tutorial with the given occupied cells and tray names.
    static GameData Record(const std::vector<int>& occupied,
                           std::vector<std::optional<std::string>> tray) {
        GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        for (int i : occupied) record.gridStatus[i] = true;
        tray.resize(4);
        record.shapeData = std::move(tray);
        return record;
    }
    /// Stores the record and enters the "Game" scene until the tray has popped in.
    void Start(const GameData& record) {
        ASSERT_TRUE(StoreGame(record));
        ASSERT_TRUE(h.Boot("Game"));
        // The services' start-up check answers on its own thread: waiting for it here lands
        // the answer (and the remote values it applies) in this scene's next frame, never
        // amid a later load.
        services::GetHosted().WaitIdle();
        h.StepSeconds(0.8);
    }
    Grid& Board() { return *h.Get("Grid").GetComponent<Grid>(); }
    ShapeStorage& Tray() { return *h.Get("Shapes").GetComponent<ShapeStorage>(); }
    Shape& Piece(int slot) { return *Tray().shapeList[static_cast<std::size_t>(slot)]; }
    GridSquare& Cell(int index) { return *Board().Squares()[static_cast<std::size_t>(index)]; }
    /// Indexes of the cells in the occupied look.
    std::vector<int> OccupiedLook() {
        std::vector<int> cells;
        for (int i = 0; i < 100; ++i)
            if (Cell(i).activeImage->GetNode().ActiveSelf()) cells.push_back(i);
        return cells;
    }
    /// The pointer point that puts cell (0, 0) of the piece's box over the board cell.
    engine::Vec2 PointerFor(int slot, int boardIndex) {
        return content::PointerToDropAt(*Piece(slot).CurrentShapeData, boardIndex);
    }
    /// The piece's rest point, where a press picks it up.
    engine::Vec2 RestPoint(int slot) {
        const auto p = Piece(slot).GetNode().WorldPosition();
        return {p.x, p.y};
    }
    /// Drags the piece so that its box's top-left cell lies over the board cell, and releases.
    void DropAt(int slot, int boardIndex) { DropAtPoint(slot, PointerFor(slot, boardIndex)); }
    /// Drags the piece to a pointer point and releases.
    void DropAtPoint(int slot, engine::Vec2 to) { h.Drag(RestPoint(slot), to, 8); }
    /// Sounds requested through the bus since the test began.
    std::vector<std::string> sounds;
    std::vector<int> scores;
    int gameOvers = 0;
    engine::Subscriptions listen;

    void SetUp() override {
        listen.Add(GameEvents::PlaySound,
                   [this](const std::string& name, float, bool) { sounds.push_back(name); });
        listen.Add(GameEvents::GetScore, [this](int points) { scores.push_back(points); });
        listen.Add(GameEvents::GameOver, [this] { ++gameOvers; });
    }
    int Count(const std::string& sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound ? 1 : 0;
        return n;
    }

    support::Harness h;
};

}  // namespace tenfold::testing
