// The window draws a frame only when its picture would change. Played frame by frame against the
// real scenes, a renderer that skips unchanged frames must always show exactly what a renderer
// drawing every frame shows, and a game at rest must draw nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "board/shape.h"
#include "board/shape_storage.h"
#include "content/art/sprites.h"
#include "content/scenes/register_scenes.h"
#include "content/views/game_board.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "engine/atlas.h"
#include "engine/node.h"
#include "engine/text.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/offscreen.h"
#include "frontend/sdl/renderer.h"
#include "frontend/sdl/sdl_session.h"
#include "headless.h"
#include "tests/support/harness.h"

namespace frontend {
namespace {

constexpr int kWidth = 270, kHeight = 480;

// Run once with every changed frame drawn whole, once drawing only above the first change over a
// kept picture of the rest (what the window does in software).
class Redraw : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        testing::UseHeadlessDrivers();
        session = std::make_unique<SdlSession>(false, false);
        ASSERT_TRUE(session->Ok()) << session->Error();
        std::string error;
        auto fonts = LocateFonts(&error);
        ASSERT_TRUE(fonts) << error;
        skipping = std::make_unique<OffscreenCanvas>(width, height);
        always = std::make_unique<OffscreenCanvas>(width, height);
        ASSERT_TRUE(skipping->Ok() && always->Ok());
        skippingRenderer = std::make_unique<Renderer>(skipping->Renderer(), atlas, *fonts);
        alwaysRenderer = std::make_unique<Renderer>(always->Renderer(), atlas, *fonts);
        if (GetParam()) skippingRenderer->KeepUnchangedLayers(SDL_PIXELFORMAT_ARGB8888);
        h.Engine().SetScreenMapping({float(width), float(height)});
    }

    // One frame: the engine steps, one renderer draws only on a change, the other always; both
    // pictures must match. Returns whether the skipping one drew.
    bool Frame() {
        h.Step(1);
        const bool drew = skippingRenderer->DrawIfChanged(h.Engine());
        alwaysRenderer->Draw(h.Engine());
        ++frames;
        EXPECT_TRUE(SamePicture()) << "stale picture at frame " << frames;
        drawn += drew ? 1 : 0;
        return drew;
    }
    // Frames until `count` in a row draw nothing; false if that never happens within `limit`.
    bool SettlesWithin(int limit, int count = 30) {
        for (int quiet = 0, i = 0; i < limit; ++i) {
            quiet = Frame() ? 0 : quiet + 1;
            if (quiet == count) return true;
        }
        return false;
    }
    bool SamePicture() const {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                auto a = skipping->Pixel(x, y), b = always->Pixel(x, y);
                if (std::memcmp(a.data(), b.data(), 3) != 0) return false;
            }
        return true;
    }
    void StartGame() {
        tenfold::GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        record.shapeData = {"Shape5", "Shape9.1", "Shape7.1", std::nullopt};
        ASSERT_TRUE(tenfold::BinaryDataStream::Save(record, tenfold::GameManager::gameDataKey));
        ASSERT_TRUE(h.Engine().LoadScene("Game"));
    }

    support::Harness h{tenfold::content::RegisterScenes};
    static engine::Atlas atlas;
    std::unique_ptr<SdlSession> session;
    int width = kWidth, height = kHeight;
    std::unique_ptr<OffscreenCanvas> skipping, always;
    std::unique_ptr<Renderer> skippingRenderer, alwaysRenderer;
    int frames = 0, drawn = 0;
};
engine::Atlas Redraw::atlas = tenfold::content::BuildAtlas();

TEST_P(Redraw, HomeAtRestDrawsNothingAndEachKindOfChangeDraws) {
    ASSERT_TRUE(h.Boot("Home"));
    ASSERT_TRUE(SettlesWithin(600)) << "Home never came to rest";
    const int before = drawn;
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(drawn, before) << "frames at rest were drawn";

    engine::Node& play = h.Get("PlayButton");
    auto* label = h.Get("Title/Name").GetComponent<engine::Text>();
    engine::Graphic* face = h.Get("PlayButton/Normal").GetGraphic();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a text", [&] { label->text = "TENFOLD!"; }},
        {"a tween", [&] { h.Engine().Tweens().LocalMoveY(play, -300, 0.2f); }},
        {"a colour", [&] { face->color.a = 0.5f; }},
        {"a node hidden", [&] { play.SetActive(false); }},
        {"a node shown", [&] { play.SetActive(true); }},
        {"a redraw asked for", [&] { skippingRenderer->Invalidate(); }},
    };
    ASSERT_NE(label, nullptr);
    ASSERT_NE(face, nullptr);
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(Frame()) << change.what << " was not drawn";
        EXPECT_TRUE(SettlesWithin(120)) << "no rest after " << change.what;
    }
}

TEST_P(Redraw, LoadingAndPlayingAGameDrawsEveryChangeAndRestsBetween) {
    ASSERT_TRUE(h.Boot("Home"));
    ASSERT_TRUE(SettlesWithin(600));
    StartGame();
    EXPECT_TRUE(Frame()) << "the scene load was not drawn";
    ASSERT_TRUE(SettlesWithin(600)) << "the game never came to rest";

    // A piece carried over the board, frame by frame: every move shows.
    auto& tray = *h.Get("Shapes").GetComponent<tenfold::ShapeStorage>();
    const engine::Vec3 rest = tray.shapeList[0]->GetNode().WorldPosition();
    const engine::Vec2 from{rest.x, rest.y};
    const engine::Vec2 to =
        tenfold::content::PointerToDropAt(*tray.shapeList[0]->CurrentShapeData, 44);
    h.Engine().PointerDownCanvas(0, from);
    EXPECT_TRUE(Frame()) << "the press was not drawn";
    for (int i = 1; i <= 8; ++i) {
        const float t = float(i) / 8;
        h.Engine().PointerMoveCanvas(0,
                                     {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        EXPECT_TRUE(Frame()) << "drag step " << i << " was not drawn";
    }
    h.Engine().PointerUpCanvas(0, to);
    Frame();
    // The landing, the score counting up and the new tray piece all settle again.
    ASSERT_TRUE(SettlesWithin(900)) << "the game never came to rest after the drop";
    EXPECT_LT(drawn, frames) << "nothing was ever skipped";
}

// What the window lets go of at rest is made again exactly: a drag straight after shows what a
// renderer that never let go shows.
TEST_P(Redraw, LettingGoOfIdleMemoryAtRestChangesNoPicture) {
    StartGame();
    ASSERT_TRUE(SettlesWithin(900)) << "the game never came to rest";
    skippingRenderer->ReleaseIdleMemory();
    skippingRenderer->Invalidate();
    EXPECT_TRUE(Frame());
    auto& tray = *h.Get("Shapes").GetComponent<tenfold::ShapeStorage>();
    const engine::Vec3 rest = tray.shapeList[1]->GetNode().WorldPosition();
    h.Engine().PointerDownCanvas(0, {rest.x, rest.y});
    for (int i = 1; i <= 12; ++i) {
        h.Engine().PointerMoveCanvas(0, {rest.x - 20.0f * float(i), rest.y + 60.0f * float(i)});
        Frame();
    }
    h.Engine().PointerUpCanvas(0, {rest.x, rest.y});
    ASSERT_TRUE(SettlesWithin(900));
}

// At the window's own size the backdrop is drawn enlarged, its stretch kept as large as the
// output.
class RedrawAtWindowSize : public Redraw {
protected:
    RedrawAtWindowSize() { width = 540, height = 960; }
};

// A long drag over the kept picture: what lies under it is drawn from that picture, so the
// backdrop's kept stretch goes, and the frames still match.
TEST_P(RedrawAtWindowSize, ALongDragOverTheKeptPictureLetsTheBackdropStretchGo) {
    StartGame();
    ASSERT_TRUE(SettlesWithin(900)) << "the game never came to rest";
    auto& tray = *h.Get("Shapes").GetComponent<tenfold::ShapeStorage>();
    const engine::Vec3 rest = tray.shapeList[0]->GetNode().WorldPosition();
    h.Engine().PointerDownCanvas(0, {rest.x, rest.y});
    // Below the board: no landing shows, only the piece moves.
    for (int i = 0; i < 200; ++i) {
        h.Engine().PointerMoveCanvas(0, {rest.x + float(i % 40) * 4.0f, rest.y + 10.0f});
        EXPECT_TRUE(Frame()) << "drag frame " << i << " was not drawn";
    }
    const std::size_t kept = skippingRenderer->KeptStretchPixels();
    const std::size_t whole = alwaysRenderer->KeptStretchPixels();
    if (GetParam())
        EXPECT_LE(kept + std::size_t(width) * height, whole);
    else
        EXPECT_EQ(kept, whole);
    h.Engine().PointerUpCanvas(0, {rest.x, rest.y});
    ASSERT_TRUE(SettlesWithin(900));
}

INSTANTIATE_TEST_SUITE_P(WholeOrAboveTheFirstChange, Redraw, ::testing::Bool());
INSTANTIATE_TEST_SUITE_P(WholeOrAboveTheFirstChange, RedrawAtWindowSize, ::testing::Bool());

}  // namespace
}  // namespace frontend
