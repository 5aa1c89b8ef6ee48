#pragma once
// Offscreen screenshots: run the engine a number of frames, draw the last one with SDL's software
// renderer and write it as a PNG. No display is needed.

#include <filesystem>
#include <string>

#include "engine/atlas.h"
#include "frontend/sdl/font_locator.h"

namespace engine {
class Engine;
}

namespace frontend {

struct ScreenshotJob {
    std::filesystem::path path;
    int frames = 2;
    int width = 1080;
    int height = 1920;
    float frameSeconds = 1.0f / 60;
};

/// Steps the engine `job.frames` times, draws and writes the PNG; false with a reason.
bool RenderScreenshot(engine::Engine& engine, const engine::Atlas& atlas, const FontFiles& fonts,
                      const ScreenshotJob& job, std::string* error);

}  // namespace frontend
