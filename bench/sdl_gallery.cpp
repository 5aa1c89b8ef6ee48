// Frames per second of the software renderer drawing the gallery at full size (1080 x 1920), and
// the cost of generating the art and sound at start.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "content/art/sprites.h"
#include "content/gallery/gallery.h"
#include "content/sound/sounds.h"
#include "engine/atlas.h"
#include "engine/clip.h"
#include "engine/engine.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"
#include "frontend/sdl/sdl_session.h"

namespace {

// Holds what a gallery frame needs, and a failed setup shows only as a non-empty problem, so check
// that before touching renderer, which stays null. Members are destroyed in reverse order: the
// renderer goes before the engine, atlas, canvas and SDL session it was built on or draws from.
struct GalleryFixture {
    GalleryFixture() : sdl(false, false), canvas(1080, 1920) {
        std::string error;
        auto fonts = frontend::LocateFonts(&error);
        if (!sdl.Ok() || !canvas.Ok() || !fonts) {
            // Names the first failure in order of dependence: session, then canvas, then fonts.
            problem = sdl.Ok() ? (canvas.Ok() ? error : canvas.Error()) : sdl.Error();
            return;
        }
        renderer = std::make_unique<frontend::Renderer>(canvas.Renderer(), atlas, *fonts);
        tenfold::content::gallery::RegisterGallery(engine);
        engine.LoadScene(tenfold::content::gallery::kSceneName);
        engine.SetScreenMapping({1080, 1920});
        // Three frames are stepped and drawn here, so the cost of the first draws stays outside
        // the timed loop.
        for (int i = 0; i < 3; ++i) {
            engine.Step(1.0f / 60);
            renderer->Draw(engine);
        }
    }
    frontend::SdlSession sdl;
    frontend::OffscreenCanvas canvas;
    engine::Atlas atlas = tenfold::content::BuildAtlas();
    engine::Engine engine;
    std::unique_ptr<frontend::Renderer> renderer;
    std::string problem;
};

void BM_SoftwareGalleryFrame(benchmark::State& state) {
    GalleryFixture f;
    if (!f.problem.empty()) {
        state.SkipWithError(f.problem.c_str());
        return;
    }
    frontend::DrawStats stats;
    for (auto _ : state) {
        f.engine.Step(1.0f / 60);  // the tweens move, so the frame really changes
        stats = f.renderer->Draw(f.engine);
        // Reads the centre pixel, 1080 / 2 by 1920 / 2, so each timed frame ends with its result
        // being used.
        benchmark::DoNotOptimize(f.canvas.Pixel(540, 960));
    }
    // kIsRate divides the iterations by the elapsed time, wall time under UseRealTime: 120 frames
    // in 2 seconds report 60.
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Images and texts are those of the last frame drawn, not sums over the run.
    state.counters["images"] = stats.images;
    state.counters["texts"] = stats.texts;
}
BENCHMARK(BM_SoftwareGalleryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildAtlas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tenfold::content::BuildAtlas());
}
BENCHMARK(BM_BuildAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SynthesizeAllSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(tenfold::content::SynthesizeAllSounds());
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
