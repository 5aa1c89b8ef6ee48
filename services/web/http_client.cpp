/*
 * Sends web requests through the page's fetch and hands each answer to its callback. The public
 * calls fill a Pending with exactly one callback, and Start files it under a new id in a table all
 * clients share. JavaScript answers with that id alone, so Answer looks up the entry, removes it,
 * shapes the result for the callback that is set and runs it through the poster, or directly when
 * there is none.
 */
#include "services/web/http_client.h"

#include <emscripten.h>

#include <utility>

// tenfold_library.js: starts a request; the answer comes back through tenfold_http_done.
extern "C" void tenfold_http_fetch(std::uint32_t id, const char* method, const char* url,
                                   const char* body, std::size_t bodySize, const char* user,
                                   const char* password, const char* bearer, std::uint32_t maxBytes,
                                   std::uint32_t timeoutMs);

// JavaScript calls this by name: C linkage keeps the name unmangled and EMSCRIPTEN_KEEPALIVE keeps
// the linker from dropping a function no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void tenfold_http_done(std::uint32_t id, int ok, int status,
                                                       int overflow, const char* body,
                                                       std::size_t size) {
    services::FetchHttpClient::Answer(id, ok != 0, status, overflow != 0, body, size);
}

namespace services {

std::map<std::uint32_t, FetchHttpClient::Pending>& FetchHttpClient::InFlight() {
    static std::map<std::uint32_t, Pending> table;
    return table;
}

FetchHttpClient::~FetchHttpClient() {
    // The table outlives this client and also holds other clients' requests, so only the entries
    // that point here go.
    std::erase_if(InFlight(), [this](const auto& entry) { return entry.second.client == this; });
}

void FetchHttpClient::Start(const Request& request, Pending pending) {
    static std::uint32_t lastId = 0;
    // Ids start at 1 and are shared by all clients, as the table is.
    const std::uint32_t id = ++lastId;
    pending.client = this;
    // Filed before the fetch starts, so that an answer finds its entry however early it comes.
    InFlight().emplace(id, std::move(pending));
    // The page's HEAP is 32-bit: limits above 4 GB are no limits there anyway.
    tenfold_http_fetch(id, request.method.c_str(), request.url.c_str(), request.body.data(),
                       request.body.size(), request.user.c_str(), request.password.c_str(),
                       request.bearer.c_str(), static_cast<std::uint32_t>(request.maxBytes),
                       static_cast<std::uint32_t>(kTimeoutMs));
}

void FetchHttpClient::FetchText(const std::string& url, MainThreadPoster post, TextDone done) {
    Request request;
    request.url = url;
    request.maxBytes = kMaxTextBytes;
    Start(request, Pending{nullptr, std::move(post), std::move(done), {}, {}});
}

void FetchHttpClient::Probe(const std::string& url, MainThreadPoster post, ProbeDone done) {
    Request request;
    request.url = url;
    request.maxBytes = kMaxTextBytes;
    Start(request, Pending{nullptr, std::move(post), {}, std::move(done), {}});
}

// With no poster, `done` runs inside Answer, on the JavaScript call that brings the result.
void FetchHttpClient::Exchange(const Request& request, std::function<void(Response)> done) {
    Start(request, Pending{nullptr, {}, {}, {}, std::move(done)});
}

void FetchHttpClient::Send(Request request, MainThreadPoster post,
                           std::function<void(Response)> done) {
    Start(request, Pending{nullptr, std::move(post), {}, {}, std::move(done)});
}

void FetchHttpClient::Answer(std::uint32_t id, bool ok, long status, bool overflow,
                             const char* body, std::size_t size) {
    auto it = InFlight().find(id);
    if (it == InFlight().end()) return;
    // Taken out of the table before any callback runs: a callback may then start requests or
    // destroy the client, and a second answer for the same id is ignored.
    Pending pending = std::move(it->second);
    InFlight().erase(it);
    std::function<void()> finish;
    if (pending.text) {
        // Too long or empty is no text, as the desktop client has it.
        std::optional<std::string> text;
        // The bytes are copied, since a posted task may run after the page's buffer is gone. A
        // 404, or a 200 with no body, gives an empty optional.
        if (ok && status >= 200 && status < 300 && !overflow && body && size > 0)
            text.emplace(body, size);
        finish = [done = std::move(pending.text), text = std::move(text)]() mutable {
            done(std::move(text));
        };
    } else if (pending.probe) {
        // A page longer than the limit still proves the connection.
        const bool answered = ok && status >= 200 && status < 300;
        finish = [done = std::move(pending.probe), answered] { done(answered); };
    } else if (pending.exchange) {
        // A longer answer than asked for is no answer, as the desktop client has it.
        Response response{ok && !overflow, status, {}, {}};
        // Here `ok` doesn't judge the status: a 404 within the limit arrives with `ok` true,
        // status 404 and its body.
        if (response.ok && body) response.body.assign(body, size);
        // The page's fetch tells a refused connection from any other network failure not.
        if (!response.ok)
            response.error = overflow ? "the answer is too large" : "no answer from the server";
        finish = [done = std::move(pending.exchange), r = std::move(response)]() mutable {
            done(std::move(r));
        };
    }
    if (!finish) return;
    if (pending.post)
        pending.post(std::move(finish));
    else
        finish();
}

}  // namespace services
