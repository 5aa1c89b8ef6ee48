// One headless frame of the real "Game" scene while a piece is dragged over the board: input
// dispatch, the drag handlers and their check routines, tweens and the trigger step.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "board/shape.h"
#include "board/shape_storage.h"
#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"

namespace {

void BM_GameFrameDuringDrag(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tenfold-bench-game-frame";
    std::filesystem::create_directories(dir);
    auto bundle = std::make_unique<platform::Platform>();
    bundle->clock = std::make_unique<platform::FakeClock>();
    bundle->random = std::make_unique<platform::SeededRandom>(3);
    bundle->storage = std::make_unique<platform::Storage>(dir);
    bundle->log = std::make_unique<platform::StreamLog>((dir / "bench.log").string(), false);
    auto previous = platform::Install(std::move(bundle));
    {
        tenfold::GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        // Every third cell of the top four rows taken: the held piece passes over occupied and
        // free cells, and every piece of the tray still fits below (a piece that fits nowhere
        // cannot be picked up, and the frame would be an idle one).
        for (int i = 0; i < 40; ++i) record.gridStatus[i] = i % 3 == 0;
        record.shapeData = {"Shape5", "Shape9.1", "Shape7.1", std::nullopt};
        tenfold::BinaryDataStream::Save(record, tenfold::GameManager::gameDataKey);

        engine::Engine engine;
        tenfold::content::RegisterScenes(engine);
        engine.LoadScene("Game");
        for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
        const auto* tray = engine.Find("Shapes")->GetComponent<tenfold::ShapeStorage>();
        const engine::Vec3 rest = tray->shapeList[0]->GetNode().WorldPosition();
        engine.PointerDownCanvas(0, {rest.x, rest.y});
        engine.Step(1.0f / 60);
        engine.PointerMoveCanvas(0, {rest.x + 50, rest.y + 200});
        engine.Step(1.0f / 60);
        const engine::Vec3 held = tray->shapeList[0]->GetNode().WorldPosition();
        // A skipped benchmark runs no iterations, and make bench fails on its error.
        if (held.x == rest.x && held.y == rest.y)
            state.SkipWithError("the piece was not picked up: the frame would be an idle one");
        // Sweep back and forth across the board, one pointer move per frame.
        float x = -400, dx = 37;
        for (auto _ : state) {
            x += dx;
            if (x > 400 || x < -400) dx = -dx;
            engine.PointerMoveCanvas(0, {x, -100 + x * 0.3f});
            engine.Step(1.0f / 60);
        }
        engine.PointerUpCanvas(0, {x, -100});
        engine.Step(1.0f / 60);
    }
    platform::Install(std::move(previous));
}
BENCHMARK(BM_GameFrameDuringDrag)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
