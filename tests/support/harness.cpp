#include "tests/support/harness.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "services/services.h"

namespace support {
namespace {

// mkdtemp replaces the X's in place and creates the folder, so the pattern must be writable and
// afterwards holds the real path.
std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tenfold-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

}  // namespace

Harness::Harness(std::function<void(engine::Engine&)> registerScenes, std::uint64_t seed)
    : _dataDir(MakeTempDir()) {
    auto bundle = std::make_unique<platform::Platform>();
    auto clock = std::make_unique<platform::FakeClock>();
    auto log = std::make_unique<platform::MemoryLog>();
    auto random = std::make_unique<ScriptedRandom>(seed);
    auto adRandom = std::make_unique<ScriptedRandom>(~seed);
    auto storage = std::make_unique<platform::Storage>(_dataDir);
    _clock = clock.get();
    _log = log.get();
    _random = random.get();
    _adRandom = adRandom.get();
    _storage = storage.get();
    bundle->clock = std::move(clock);
    bundle->log = std::move(log);
    bundle->random = std::move(random);
    bundle->adRandom = std::move(adRandom);
    bundle->storage = std::move(storage);
    _previous = platform::Install(std::move(bundle));
    // Services an earlier test installed (or defaults on its removed folder) stay with it.
    _previousServices = services::Install(nullptr);
    _engine = std::make_unique<engine::Engine>();
    _engine->SetErrorSink(platform::LogError);
    // The services in place (the inline defaults) go now: one set of threads at a time.
    services::InstallMainThreadServices(_engine->Poster());
    if (registerScenes) registerScenes(*_engine);
}

Harness::~Harness() {
    _engine.reset();  // components may still log or save while they are torn down
    // The services wired to the engine's queue go before the folder does (the queue is closed,
    // so nothing waits on it); with none before them, the defaults come back on the restored
    // platform.
    const bool hadServices = _previousServices != nullptr;
    if (hadServices) services::Install(std::move(_previousServices));
    if (!_previous) {
        // Nothing was installed before: a neutral bundle, so later code never reaches the
        // removed folder nor the player's real data folder.
        _previous = std::make_unique<platform::Platform>();
        _previous->storage = std::make_unique<platform::Storage>(
            std::filesystem::temp_directory_path() / "tenfold-idle");
    }
    platform::Install(std::move(_previous));
    if (!hadServices) services::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(_dataDir, ignored);
}

void Harness::Settle() {
    for (int frame = 0; frame < 1000; ++frame) {
        services::GetHosted().WaitIdle();
        services::GetHttp().WaitIdle();
        if (!_engine->WorkPosted()) return;
        Step();
    }
}

bool Harness::Boot(std::string_view scene) {
    if (!_engine->LoadScene(scene)) return false;
    Step();
    return true;
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // A frame is 16.67 ms but the clock takes whole milliseconds, so the fraction is carried
        // over: 16 first, then 17. Without it, sixty frames would add up to 960 ms. The clock
        // moves before the engine, so a frame sees its own time.
        _clockRemainderMs += kFrame * 1000.0;
        const double whole = std::floor(_clockRemainderMs);
        _clock->Advance(static_cast<std::int64_t>(whole));
        _clockRemainderMs -= whole;
        _engine->Step(kFrame);
    }
}

void Harness::StepSeconds(double seconds) {
    // Rounds up to whole frames. The small subtraction stops a quotient such as 6.0000001 from
    // becoming 7.
    Step(static_cast<int>(std::ceil(seconds / kFrame - 1e-6)));
}

void Harness::Press(engine::Vec2 canvas, int pointer) {
    _engine->PointerDownCanvas(pointer, canvas);
    Step();
}

void Harness::Move(engine::Vec2 canvas, int pointer) {
    _engine->PointerMoveCanvas(pointer, canvas);
    Step();
}

void Harness::Release(engine::Vec2 canvas, int pointer) {
    _engine->PointerUpCanvas(pointer, canvas);
    Step();
}

void Harness::Tap(engine::Vec2 canvas, int pointer) {
    Press(canvas, pointer);
    Release(canvas, pointer);
}

void Harness::Drag(engine::Vec2 from, engine::Vec2 to, int steps, int pointer) {
    Press(from, pointer);
    // At least one step, which avoids a division by zero. The last step has t = 1, so the pointer
    // is at `to` before the release.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, pointer);
    }
    Release(to, pointer);
}

engine::Node* Harness::Find(std::string_view nameOrPath) const {
    return _engine->Find(nameOrPath);
}

// Throws with the path in the message, so a mistyped name ends the test instead of giving a null
// node.
engine::Node& Harness::Get(std::string_view nameOrPath) const {
    engine::Node* n = Find(nameOrPath);
    if (!n) throw std::runtime_error("no node \"" + std::string(nameOrPath) + "\"");
    return *n;
}

engine::Vec2 Harness::CentreOf(const engine::Node& node) const {
    const auto c = node.WorldCorners();
    // The midpoint of two opposite corners is the centre even when the node is rotated.
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

}  // namespace support
