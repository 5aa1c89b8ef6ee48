#pragma once
// The real scenes drawn offscreen at any window size, for tests that look at the picture: the
// harness runs the scenes, a software renderer draws them into memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/art/sprites.h"
#include "content/scenes/register_scenes.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"
#include "frontend/sdl/sdl_session.h"
#include "headless.h"
#include "tests/support/harness.h"

namespace frontend::testing {

class SceneFrames : public ::testing::Test {
protected:
    void SetUp() override {
        UseHeadlessDrivers();
        session = std::make_unique<SdlSession>(false, false);
        ASSERT_TRUE(session->Ok()) << session->Error();
        std::string error;
        auto found = LocateFonts(&error);
        ASSERT_TRUE(found) << error;
        fonts = *found;
    }

    /// Lays the scenes out for a window of that size, runs a frame unless told not to, and draws
    /// into `canvas`.
    void Draw(int width, int height, engine::ScreenMapping mapping = {}, bool step = true) {
        mapping.windowWidth = float(width);
        mapping.windowHeight = float(height);
        h.Engine().SetScreenMapping(mapping);
        if (step) h.Step(1);
        renderer.reset();  // its textures belong to the old canvas's renderer
        canvas = std::make_unique<OffscreenCanvas>(width, height);
        ASSERT_TRUE(canvas->Ok()) << canvas->Error();
        renderer = std::make_unique<Renderer>(canvas->Renderer(), Atlas(), fonts);
        renderer->Draw(h.Engine());
    }

    /// The drawn pixel at a canvas point.
    std::array<std::uint8_t, 4> At(engine::Vec2 p) {
        engine::Vec2 s = h.Engine().Mapping().CanvasToScreen(p);
        int x = std::clamp(int(s.x), 0, canvas->Width() - 1);
        int y = std::clamp(int(s.y), 0, canvas->Height() - 1);
        return canvas->Pixel(x, y);
    }

    static const engine::Atlas& Atlas() {
        static const engine::Atlas atlas = tenfold::content::BuildAtlas();
        return atlas;
    }

    std::unique_ptr<SdlSession> session;
    FontFiles fonts;
    support::Harness h{tenfold::content::RegisterScenes};
    std::unique_ptr<OffscreenCanvas> canvas;
    std::unique_ptr<Renderer> renderer;
};

/// The axis-aligned bounds of a node's rectangle in canvas space.
inline engine::Rect WorldBounds(const engine::Node& node) {
    auto corners = node.WorldCorners();
    engine::Rect r{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (engine::Vec2 c : corners) {
        r.xMin = std::min(r.xMin, c.x), r.xMax = std::max(r.xMax, c.x);
        r.yMin = std::min(r.yMin, c.y), r.yMax = std::max(r.yMax, c.y);
    }
    return r;
}

}  // namespace frontend::testing
