// The save file's costs: serialise the record, parse it, save it with an atomic replace, and the
// main thread's share of a save written on the writer thread.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/binary_data_stream.h"
#include "core/game_data.h"
#include "core/game_data_nrbf.h"
#include "platform/platform.h"

namespace {

// A game in progress: some cells, three tray names, a player name.
tenfold::GameData SampleRecord() {
    tenfold::GameData g = tenfold::GameData::Blank();
    g.GenerateEmptyGrid();
    g.GenerateShapeData();
    g.GenerateCheckinHistory();
    for (int i : {0, 9, 37, 45, 46, 90, 99}) g.gridStatus[i] = true;
    g.shapeData = {"Shape4", std::nullopt, "Shape4", "Shape8.1"};
    g.userName = "Player 123";
    g.userId = 1234567890123ull;
    g.highScore = 98765;
    g.currentScore = 4321;
    g.lastCheckinDay = platform::DateTime::FromCivil(2026, 12, 22);
    g.lastCalculateCheckin = g.lastCheckinDay;
    g.lastReward = platform::DateTime::FromCivil(2026, 12, 23, 9, 30, 15);
    return g;
}

void BM_Serialise(benchmark::State& state) {
    const tenfold::GameData g = SampleRecord();
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        bytes.clear();
        tenfold::SerializeGameData(g, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Serialise);

void BM_Parse(benchmark::State& state) {
    std::vector<std::uint8_t> bytes;
    tenfold::SerializeGameData(SampleRecord(), bytes);
    tenfold::GameData g = tenfold::GameData::Blank();
    for (auto _ : state) {
        const auto status = tenfold::DecodeGameData(bytes, g);
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_Parse);

// A scratch data folder installed for one benchmark, removed after it.
class ScratchData {
public:
    explicit ScratchData(const char* name)
        : _dir(std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(::getpid()))) {
        auto bundle = std::make_unique<platform::Platform>();
        bundle->storage = std::make_unique<platform::Storage>(_dir);
        _previous = platform::Install(std::move(bundle));
    }
    ~ScratchData() {
        platform::Install(_previous ? std::move(_previous) : platform::MakeDefault());
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;

private:
    std::filesystem::path _dir;
    std::unique_ptr<platform::Platform> _previous;
};

void SaveBench(benchmark::State& state, bool flush) {
    const ScratchData scratch("tenfold-bench");
    const tenfold::GameData g = SampleRecord();
    for (auto _ : state) {
        const bool ok = tenfold::BinaryDataStream::Save(g, "puzzledat", nullptr, flush);
        benchmark::DoNotOptimize(ok);
    }
}
void BM_SaveAtomicNoFlush(benchmark::State& state) {
    SaveBench(state, false);
}
void BM_SaveAtomicFlushed(benchmark::State& state) {
    SaveBench(state, true);
}
BENCHMARK(BM_SaveAtomicNoFlush);
BENCHMARK(BM_SaveAtomicFlushed)->Iterations(200);

// The main thread's share of a flushed save: serialise and hand over; the writer thread replaces
// and flushes the file meanwhile (a newer record replaces one it has not begun).
void BM_SaveMainThreadShareFlushed(benchmark::State& state) {
    const ScratchData scratch("tenfold-bench-later");
    tenfold::GameData g = SampleRecord();
    for (auto _ : state) {
        ++g.currentScore;
        const bool ok = tenfold::BinaryDataStream::SaveLater(g, "puzzledat", /*flushToDisk=*/true);
        benchmark::DoNotOptimize(ok);
    }
    tenfold::BinaryDataStream::WaitForWrites("puzzledat");
}
BENCHMARK(BM_SaveMainThreadShareFlushed);

void BM_ReadFromFile(benchmark::State& state) {
    const ScratchData scratch("tenfold-bench-read");
    tenfold::BinaryDataStream::Save(SampleRecord(), "puzzledat", nullptr, false);
    for (auto _ : state) {
        auto record = tenfold::BinaryDataStream::Read("puzzledat");
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ReadFromFile);

}  // namespace
