#pragma once
// HTTP in the browser through the page's fetch, answered on the main thread between frames.
// Only http and https URLs are fetched; the page has no file system to read file URLs from.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/http_client.h"

namespace services {

class FetchHttpClient final : public HttpClient {
public:
    FetchHttpClient() = default;
    /// Requests still in flight are forgotten: their answers find no callback.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void FetchText(const std::string& url, MainThreadPoster post, TextDone done) override;
    void Probe(const std::string& url, MainThreadPoster post, ProbeDone done) override;
    void Send(Request request, MainThreadPoster post, std::function<void(Response)> done) override;
    /// Any request, under the request's size limit and the client's timeout; `done` runs when
    /// the answer is in (`ok` false when none came or it was too long).
    void Exchange(const Request& request, std::function<void(Response)> done);

    /// One answer from the page (tenfold_library.js): `body` is null when no body was kept.
    static void Answer(std::uint32_t id, bool ok, long status, bool overflow, const char* body,
                       std::size_t size);

private:
    struct Pending {
        FetchHttpClient* client = nullptr;
        MainThreadPoster post;
        TextDone text;                           // set for a fetch
        ProbeDone probe;                         // set for a probe
        std::function<void(Response)> exchange;  // set for any other request
    };
    void Start(const Request& request, Pending pending);
    // Answers arrive from JavaScript with an id only; the table finds their request.
    static std::map<std::uint32_t, Pending>& InFlight();
};

}  // namespace services
