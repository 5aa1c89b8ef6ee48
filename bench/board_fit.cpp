// The fit test for the four pieces of the tray on a crowded board, in the real "Game" scene:
// pieces that fit nowhere, so every position of every box is tried.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "board/grid.h"
#include "board/shape.h"
#include "board/shape_storage.h"
#include "content/scenes/register_scenes.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"

namespace {

void BM_FitTestFourPieces(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "tenfold-bench-board-fit";
    std::filesystem::create_directories(dir);
    auto bundle = std::make_unique<platform::Platform>();
    bundle->clock = std::make_unique<platform::FakeClock>();
    bundle->storage = std::make_unique<platform::Storage>(dir);
    bundle->log = std::make_unique<platform::StreamLog>((dir / "bench.log").string(), false);
    auto previous = platform::Install(std::move(bundle));
    {
        tenfold::GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        // Every other cell taken, plus a diagonal: nothing larger than one cell fits.
        for (int i = 0; i < 100; ++i) record.gridStatus[i] = (i / 10 + i % 10) % 2 == 0;
        record.shapeData = {"Shape5", "Shape9.1", "Shape7.1", "Shape10.1"};
        tenfold::BinaryDataStream::Save(record, tenfold::GameManager::gameDataKey);

        engine::Engine engine;
        tenfold::content::RegisterScenes(engine);
        engine.LoadScene("Game");
        for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60);
        const auto& grid = *engine.Find("Grid")->GetComponent<tenfold::Grid>();
        const auto& tray = *engine.Find("Shapes")->GetComponent<tenfold::ShapeStorage>();
        for (auto _ : state) {
            int fits = 0;
            for (const tenfold::Shape* piece : tray.shapeList)
                fits += grid.CheckIfShapeCanBePlaceOnGrid(*piece) ? 1 : 0;
            benchmark::DoNotOptimize(fits);
        }
    }
    platform::Install(std::move(previous));
}
BENCHMARK(BM_FitTestFourPieces)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
