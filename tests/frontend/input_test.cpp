/*
 * Feeds hand-made SDL events through InputForwarder into a real engine and checks what reaches the
 * scene. Pointer and pause effects are read from a Listener on a node covering the whole canvas,
 * and the back key from the engine itself, in each case after an engine step. Requests meant for
 * the application, such as quitting, are instead the return value of Handle.
 */
#include "frontend/sdl/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/pointer.h"

namespace frontend {
namespace {

// Counts taps and drags on the whole canvas and hears the background notices.
class Listener final : public engine::Component,
                       public engine::IPointerClickHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
public:
    void OnPointerClick(const engine::PointerEvent&) override { ++taps; }
    void OnBeginDrag(const engine::PointerEvent&) override { ++drags; }
    void OnDrag(const engine::PointerEvent& e) override { lastDrag = e.canvasPosition; }
    void OnEndDrag(const engine::PointerEvent&) override { ++dragEnds; }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    int taps = 0, drags = 0, dragEnds = 0;
    // Position of the latest drag event, in canvas units; earlier ones are overwritten.
    engine::Vec2 lastDrag{};
    // Pause notices in order of arrival, true for going away and false for coming back.
    std::vector<bool> pauses;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.RegisterScene("Input", 0, [this](engine::Scene& scene) {
            engine::Node& root = scene.CreateRoot("Canvas");
            root.transform.size = {engine::kCanvasWidth, engine::kCanvasHeight};
            root.AddComponent<engine::Image>();
            // Set only when the scene builder runs, which is why SetUp checks it for null at the
            // end.
            listener = &root.AddComponent<Listener>();
        });
        ASSERT_TRUE(engine.LoadScene("Input"));
        engine.SetScreenMapping({kWidth, kHeight});
        engine.Step(0.016f);
        ASSERT_NE(listener, nullptr);
    }
    AppRequest Send(SDL_Event e) { return input.Handle(e, engine, kWidth, kHeight); }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window, so (0.5, 0.5) is pixel (270, 480)
    // here.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event Plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }

    static constexpr int kWidth = 540, kHeight = 960;
    engine::Engine engine;
    InputForwarder input;
    Listener* listener = nullptr;
};

TEST_F(InputTest, MouseAndFingersTapAndTouchMiceAreNotCountedTwice) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480));
    // Two pixels across and one down between press and release must still count as a tap.
    Send(Mouse(SDL_MOUSEBUTTONUP, 272, 481));
    engine.Step(0.016f);
    EXPECT_EQ(listener->taps, 1);

    // A finger tap, with the mouse events SDL makes from the touch alongside.
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID. If they were forwarded
    // too, this one touch could count as two taps.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID));
    Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    Send(Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID));
    engine.Step(0.016f);
    EXPECT_EQ(listener->taps, 2);

    // Moving far between press and release is a drag, not a tap.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 300;
    move.motion.y = 400;
    Send(move);
    Send(Mouse(SDL_MOUSEBUTTONUP, 300, 400));
    engine.Step(0.016f);
    EXPECT_EQ(listener->taps, 2);
    EXPECT_EQ(listener->drags, 1);
    EXPECT_EQ(listener->dragEnds, 1);
    // Window (300, 400) of 540 x 960 is canvas (60, 160) at two canvas units a pixel.
    EXPECT_NEAR(listener->lastDrag.x, 60, 0.5f);
    // Window y grows downward and canvas y upward, so y is (480 - 400) * 2 = 160.
    EXPECT_NEAR(listener->lastDrag.y, 160, 0.5f);
}

TEST_F(InputTest, EscapeAndThePhoneBackKeyAreTheBackKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // On the second pass this step also ends the previous key's press: a back press lasts for
        // one step only.
        engine.Step(0.016f);
        EXPECT_FALSE(engine.BackPressed());
        EXPECT_EQ(Send(Key(key)), AppRequest::None);
        engine.Step(0.016f);
        EXPECT_TRUE(engine.BackPressed()) << key;
    }
    EXPECT_EQ(Send(Key(SDLK_F12)), AppRequest::Screenshot);
    EXPECT_EQ(Send(Plain(SDL_QUIT)), AppRequest::Quit);
}

TEST_F(InputTest, MinimisingOrTheOsSendingTheAppAwayIsOneBackgroundNotice) {
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    Send(Plain(SDL_APP_WILLENTERBACKGROUND));  // a phone sends both
    engine.Step(0.016f);
    // Two events for one departure give a single entry, and the return below works the same way.
    EXPECT_EQ(listener->pauses, std::vector<bool>{true});
    Send(Plain(SDL_APP_DIDENTERFOREGROUND));
    Send(Window(SDL_WINDOWEVENT_RESTORED));
    engine.Step(0.016f);
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(listener->pauses, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace frontend
