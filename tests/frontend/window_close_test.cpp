// The window closed (its close button, or SIGTERM, which SDL turns into the same request) in the
// very frame a piece is released: the release is handled before the game ends, and the move is
// on disk.

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

#include "board/shape.h"
#include "board/shape_storage.h"
#include "content/art/sprites.h"
#include "content/scenes/register_scenes.h"
#include "content/views/game_board.h"
#include "core/binary_data_stream.h"
#include "core/game_manager.h"
#include "engine/atlas.h"
#include "engine/node.h"
#include "frontend/sdl/font_locator.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/window_app.h"
#include "headless.h"
#include "services/services.h"
#include "tests/scenario/stored_game.h"
#include "tests/support/harness.h"

namespace frontend {
namespace {

using tenfold::BinaryDataStream;
using tenfold::GameData;
using tenfold::GameManager;

// Fills the union member that matches the event type, since SDL keeps motion and button data in
// different structs. The motion state carries the left-button mask so that the moves read as a
// drag. Fractions of a pixel are dropped. SDL_PushEvent copies the event, so the local may go out
// of scope before the queue is read.
void PushMouse(Uint32 type, engine::Vec2 pixel) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = 0;
        e.motion.x = static_cast<int>(pixel.x);
        e.motion.y = static_cast<int>(pixel.y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(pixel.x);
        e.button.y = static_cast<int>(pixel.y);
    }
    SDL_PushEvent(&e);
}

// Each case boots a fresh game from a stored record, drags the first tray piece to cell 44 through
// real SDL events, then queues the release and the close request together. One SDL session serves
// both cases.
TEST(WindowClose, AReleaseInTheClosingFrameLandsAndIsSaved) {
    testing::UseHeadlessDrivers();
    SdlSession session(/*video=*/true, /*audio=*/false);
    ASSERT_TRUE(session.Ok()) << session.Error();
    std::string error;
    const auto fonts = LocateFonts(&error);
    ASSERT_TRUE(fonts) << error;
    const engine::Atlas atlas = tenfold::content::BuildAtlas();
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"close button",
         [] {
             SDL_Event quit{};
             quit.type = SDL_QUIT;
             SDL_PushEvent(&quit);
         }},
        {"SIGTERM", [] { std::raise(SIGTERM); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string_view(c.name) == "SIGTERM") {
            // With a null new action this only queries the handler. Under the default action the
            // raise below would kill the whole test process, so the case stops here instead.
            struct sigaction now {};
            ::sigaction(SIGTERM, nullptr, &now);
            ASSERT_NE(now.sa_handler, SIG_DFL) << "SDL turns SIGTERM into a quit request";
        }
        support::Harness h(tenfold::content::RegisterScenes);
        GameData record;
        record.isTutorialDone = true;
        record.GenerateEmptyGrid();
        // Three copies of one piece and an empty last slot. The record has to be stored before
        // Boot so that the game starts from it.
        record.shapeData = {"Shape1", "Shape1", "Shape1", std::nullopt};
        ASSERT_TRUE(tenfold::testing::StoreGame(record));
        ASSERT_TRUE(h.Boot("Game"));
        services::GetHosted().WaitIdle();
        h.StepSeconds(0.8);

        WindowSettings settings;
        settings.width = 270;
        settings.height = 480;
        GameWindow window(atlas, *fonts, settings);
        ASSERT_TRUE(window.Ok()) << window.Error();
        // These frames come before any pointer position is computed, because the pixels below
        // depend on the engine's mapping.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.Frame(h.Engine()));
        const auto& tray = h.Get("Shapes").GetComponent<tenfold::ShapeStorage>()->shapeList;
        const engine::Vec3 rest = tray[0]->GetNode().WorldPosition();
        const auto& mapping = h.Engine().Mapping();
        const engine::Vec2 from = mapping.CanvasToScreen({rest.x, rest.y});
        const engine::Vec2 to = mapping.CanvasToScreen(
            tenfold::content::PointerToDropAt(*tray[0]->CurrentShapeData, 44));
        PushMouse(SDL_MOUSEBUTTONDOWN, from);
        ASSERT_TRUE(window.Frame(h.Engine()));
        // One motion event per frame, at eighths of the way: i = 4 is the midpoint and i = 8 is
        // the drop point itself.
        for (int i = 1; i <= 8; ++i) {
            const float t = static_cast<float>(i) / 8;
            PushMouse(SDL_MOUSEMOTION,
                      {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            ASSERT_TRUE(window.Frame(h.Engine()));
        }
        for (int i = 0; i < 6; ++i) ASSERT_TRUE(window.Frame(h.Engine()));

        // The release is queued ahead of the close request with no frame in between, so the single
        // Frame call below meets both. Running a frame here would turn this into an ordinary drop.
        PushMouse(SDL_MOUSEBUTTONUP, to);
        c.close();
        EXPECT_FALSE(window.Frame(h.Engine())) << "the window closes";
        EXPECT_TRUE(GameManager::CurrentGameData().gridStatus[44]) << "the piece landed";
        const auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->gridStatus[44]) << "and is saved";
        // The used tray slot is empty in the stored record too, so board, tray and score are all
        // checked from the same save.
        EXPECT_FALSE(stored->shapeData[0].has_value());
        EXPECT_EQ(stored->currentScore, 1);
    }
}

}  // namespace
}  // namespace frontend
