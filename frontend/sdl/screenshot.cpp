#include "frontend/sdl/screenshot.h"

#include "engine/engine.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"

namespace frontend {

bool RenderScreenshot(engine::Engine& engine, const engine::Atlas& atlas, const FontFiles& fonts,
                      const ScreenshotJob& job, std::string* error) {
    OffscreenCanvas canvas(job.width, job.height);
    if (!canvas.Ok()) {
        if (error) *error = "offscreen renderer: " + canvas.Error();
        return false;
    }
    // Pointer input during these frames maps to the picture; the caller's mapping comes back.
    const engine::ScreenMapping previous = engine.Mapping();
    engine.SetScreenMapping({float(job.width), float(job.height)});
    for (int i = 0; i < job.frames; ++i) engine.Step(job.frameSeconds);
    {
        // Its atlas and texts are let go before the file is encoded: a lower peak.
        Renderer renderer(canvas.Renderer(), atlas, fonts);
        renderer.Draw(engine);
    }
    engine.SetScreenMapping(previous);
    return canvas.WritePng(job.path, error);
}

}  // namespace frontend
