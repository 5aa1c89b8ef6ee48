#pragma once
// Timed routines as C++20 coroutines. A routine belongs to the component that started it
// (Component::StartRoutine) and is destroyed, never resumed, when that component is disabled or
// destroyed: code after a pending co_await does not run then, so cleanup belongs in a ScopeGuard.
//
//   engine::Routine Blink(Image* img) {
//       for (;;) { img->color.a = 0; co_await engine::WaitSeconds(0.5f); ... }
//   }
//   StartRoutine(Blink(_image));

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/coroutine.h"

namespace engine {

struct RoutineState;

/// The return type of a routine coroutine; move-only, handed to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        /// Logs the exception; the routine then ends (no exception leaves a component).
        void unhandled_exception();
        void Report(std::string_view line) const;
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame (the engine takes it).
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

/// A started routine; 0 is none. Stale ids are harmless.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

/// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Until };

namespace detail {
/// Registers the wait of the routine behind `handle` with its engine.
void Suspend(Routine::Handle handle, WaitKind kind, double seconds,
             std::function<bool()> predicate);
}  // namespace detail

/// Common awaiter shape; a wait never completes synchronously.
struct RoutineWait {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::Suspend(h, kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame at least this many seconds of scaled game time later.
inline RoutineWait WaitSeconds(double seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
/// Resumes on the first frame at least this many seconds of unscaled time later.
inline RoutineWait WaitRealSeconds(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
/// Resumes on the next frame, after the updates.
inline RoutineWait NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
/// Resumes at the end of the current frame (after tweens and triggers, before destroys).
inline RoutineWait EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
/// Resumes on the first later frame on which the predicate holds (checked once per frame).
/// GCC 12 destroys a lambda written inside a co_await operand twice: a predicate that owns
/// something (a shared_ptr) is built in a named local and awaited with std::move, or captures
/// only what the routine's frame owns.
inline RoutineWait WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate)};
}

/// Runs a callable when it leaves scope, also when a stopped routine's frame is destroyed.
template <class F>
class ScopeGuard {
public:
    explicit ScopeGuard(F f) : _f(std::move(f)) {}
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;
    ~ScopeGuard() {
        if (_armed) _f();
    }
    /// Cancels the call.
    void Dismiss() { _armed = false; }

private:
    F _f;
    bool _armed = true;
};

}  // namespace engine
