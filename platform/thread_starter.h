#pragma once
// How the platform and the services start their threads. A thread the system cannot give
// (std::system_error) is reported and the work is done or failed at once, never left to a wait
// that would last for good; tests hand in a starter that fails to see it.

#include <functional>
#include <thread>
#include <utility>

namespace platform {

/// Starts `body` on a new thread; throws std::system_error when none can be started.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

/// The system's own: a plain std::thread.
inline std::thread StartSystemThread(std::function<void()> body) {
    return std::thread(std::move(body));
}

}  // namespace platform
