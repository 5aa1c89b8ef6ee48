#pragma once
// Runs scenes headless for tests: installs a fake clock, scripted random, a temporary data
// folder and a memory log as the platform bundle, and the build's services on that folder wired
// to its engine's queue as the app wires them (completions arrive on the main thread in a later
// frame); boots a scene, steps frames, presses, drags and releases at canvas points, and finds
// nodes. Restores the previous bundles when destroyed.
//
//   support::Harness h(content::RegisterScenes);
//   h.Boot("Game");
//   h.Drag({0, -700}, {0, 100});
//   h.StepSeconds(0.5);
//   EXPECT_TRUE(h.Get("Grid/Square12").ActiveSelf());

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "services/services.h"
#include "tests/support/scripted_random.h"

namespace support {

class Harness {
public:
    /// Seconds of one frame.
    static constexpr float kFrame = 1.0f / 60.0f;

    /// `registerScenes` adds the scenes to the engine (the game's content passes its own).
    explicit Harness(std::function<void(engine::Engine&)> registerScenes = {},
                     std::uint64_t seed = 1);
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;
    ~Harness();

    engine::Engine& Engine() { return *_engine; }
    platform::FakeClock& Clock() { return *_clock; }
    platform::MemoryLog& Log() { return *_log; }
    /// The deals' draws.
    ScriptedRandom& Random() { return *_random; }
    /// The ad mediation's draws.
    ScriptedRandom& AdRandom() { return *_adRandom; }
    platform::Storage& Storage() { return *_storage; }
    /// The engine's recorded sound requests.
    engine::HeadlessAudio& Audio() { return *_engine->Headless(); }
    /// The temporary data folder (removed with the harness).
    const std::filesystem::path& DataDir() const { return _dataDir; }

    /// Loads a scene and runs its first frame. Returns false for an unknown scene.
    bool Boot(std::string_view scene);
    /// Runs frames of kFrame seconds; the fake clock moves along.
    void Step(int frames = 1);
    /// Runs whole frames until at least that many seconds have passed.
    void StepSeconds(double seconds);

    /// Pointer down at a canvas point, then one frame.
    void Press(engine::Vec2 canvas, int pointer = 0);
    /// Pointer moves to a canvas point, then one frame.
    void Move(engine::Vec2 canvas, int pointer = 0);
    /// Pointer up at a canvas point, then one frame.
    void Release(engine::Vec2 canvas, int pointer = 0);
    /// Press and release at one point.
    void Tap(engine::Vec2 canvas, int pointer = 0);
    /// Runs frames until the services have handed over everything started so far and the
    /// engine has run it (completions that start more work are followed too).
    void Settle();

    /// Press at `from`, move to `to` in `steps` frames, release at `to`.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps = 8, int pointer = 0);

    /// A node by name or path ("Grid/Square12") in the active scene or the kept nodes, or null.
    engine::Node* Find(std::string_view nameOrPath) const;
    /// Like Find, but a missing node throws (the test fails with the path in the message).
    engine::Node& Get(std::string_view nameOrPath) const;
    /// The canvas-space centre of a node's rectangle.
    engine::Vec2 CentreOf(const engine::Node& node) const;

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<platform::Platform> _previous;
    std::unique_ptr<services::Services> _previousServices;
    platform::FakeClock* _clock = nullptr;
    platform::MemoryLog* _log = nullptr;
    ScriptedRandom* _random = nullptr;
    ScriptedRandom* _adRandom = nullptr;
    platform::Storage* _storage = nullptr;
    std::unique_ptr<engine::Engine> _engine;
    double _clockRemainderMs = 0;
};

}  // namespace support
