/*
 * Starts browser fetches through a JavaScript function and matches each answer to its request by
 * number. Start records the callbacks in one table shared by all clients, then hands the number to
 * JavaScript. The answer re-enters through the exported C function, and Answer takes the entry out
 * and runs its callback through the poster, or directly when there is none.
 */
#include "platform/http_client_web.h"

#include <emscripten.h>

#include <utility>

// tenfold_library.js: starts a GET; the answer comes back through tenfold_http_done.
extern "C" void tenfold_http_fetch(std::uint32_t id, const char* url, std::uint32_t maxBytes,
                                   std::uint32_t timeoutMs);

// EMSCRIPTEN_KEEPALIVE exports the function, since no C++ code calls it and the linker would
// otherwise drop it.
extern "C" EMSCRIPTEN_KEEPALIVE void tenfold_http_done(std::uint32_t id, int ok, int overflow,
                                                       const char* body, std::size_t size) {
    platform::FetchHttpClient::Answer(id, ok != 0, overflow != 0, body, size);
}

namespace platform {

std::map<std::uint32_t, FetchHttpClient::Pending>& FetchHttpClient::InFlight() {
    static std::map<std::uint32_t, Pending> table;
    return table;
}

FetchHttpClient::~FetchHttpClient() {
    // Answers that arrive after the client is gone then find no entry and are ignored.
    std::erase_if(InFlight(), [this](const auto& entry) { return entry.second.client == this; });
}

void FetchHttpClient::Start(const std::string& url, Pending pending) {
    static std::uint32_t lastId = 0;
    const std::uint32_t id = ++lastId;
    pending.client = this;
    // Registered before the fetch starts, so that even an immediate answer finds its entry.
    InFlight().emplace(id, std::move(pending));
    tenfold_http_fetch(id, url.c_str(), static_cast<std::uint32_t>(kMaxTextBytes),
                       static_cast<std::uint32_t>(kTimeoutMs));
}

void FetchHttpClient::FetchText(const std::string& url, MainThreadPoster post, TextDone done) {
    Start(url, Pending{nullptr, std::move(post), std::move(done), {}});
}

void FetchHttpClient::Probe(const std::string& url, MainThreadPoster post, ProbeDone done) {
    Start(url, Pending{nullptr, std::move(post), {}, std::move(done)});
}

void FetchHttpClient::Answer(std::uint32_t id, bool ok, bool overflow, const char* body,
                             std::size_t size) {
    auto it = InFlight().find(id);
    if (it == InFlight().end()) return;
    Pending pending = std::move(it->second);
    // Removed before the callback runs: a second answer to the same id does nothing, and the
    // callback may start requests or destroy the client.
    InFlight().erase(it);
    std::function<void()> finish;
    if (pending.text) {
        // Too long or empty is no text, as the desktop client has it.
        std::optional<std::string> text;
        if (ok && !overflow && body && size > 0) text.emplace(body, size);
        finish = [done = std::move(pending.text), text = std::move(text)]() mutable {
            done(std::move(text));
        };
    } else if (pending.probe) {
        // A page longer than the limit still proves the connection.
        finish = [done = std::move(pending.probe), ok] { done(ok); };
    }
    if (!finish) return;
    if (pending.post)
        pending.post(std::move(finish));
    else
        finish();
}

}  // namespace platform
