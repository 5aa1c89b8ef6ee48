#pragma once
// std::jthread for a libc++ that predates it: a thread joined when it goes. Without thread
// support in the page the callers start none (hardware_concurrency() is 1 there).

#include <version>

#if !defined(__cpp_lib_jthread)
#include <thread>
#include <utility>

namespace std {
class jthread {
public:
    jthread() noexcept = default;
    template <class F, class... Args>
    explicit jthread(F&& f, Args&&... args)
        : _thread(std::forward<F>(f), std::forward<Args>(args)...) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (_thread.joinable()) _thread.join();
        _thread = std::move(other._thread);
        return *this;
    }
    ~jthread() {
        if (_thread.joinable()) _thread.join();
    }
    bool joinable() const noexcept { return _thread.joinable(); }
    void join() { _thread.join(); }

private:
    std::thread _thread;
};
}  // namespace std
#endif
