#pragma once
// Bounded HTTP GETs on worker threads: fetching a small text file, and a request whose only
// result is whether it succeeded. Results reach the caller through the given poster (the main
// thread's queue). Only https URLs are fetched, and http ones on this machine (loopback); the
// text is data, never run.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread_starter.h"
#include "services/hosted_services.h"

namespace services {

class HttpClient {
public:
    using TextDone = std::function<void(std::optional<std::string>)>;
    using ProbeDone = std::function<void(bool)>;

    /// One request of any method; a body is sent as JSON.
    struct Request {
        std::string method = "GET";  // GET, PUT, POST or DELETE
        std::string url;
        std::string body;
        std::string user;  // basic authentication when not empty; never logged
        std::string password;
        std::size_t maxBytes = 64 * 1024;  // a longer answer is a failure
        std::string bearer = {};           // "Authorization: Bearer" when not empty; never logged
    };
    /// What came back: `ok` when the exchange completed, whatever the status.
    struct Response {
        bool ok = false;
        long status = 0;
        std::string body;
        std::string error;  // when not `ok`: what went wrong ("connection refused"), for the log
    };

    /// Largest text a fetch accepts; more counts as a failure.
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;
    /// Time one request may take.
    static constexpr std::int64_t kTimeoutMs = 10000;

    /// True for an https URL, or an http one whose host is a loopback address.
    static bool Allowed(const std::string& url);

    virtual ~HttpClient() = default;
    /// Fetches the text at `url`; `done` gets it, or nothing on any failure (also when empty).
    virtual void FetchText(const std::string& url, MainThreadPoster post, TextDone done) = 0;
    /// A GET of `url`; `done(true)` when it ended without an error and within kMaxTextBytes.
    virtual void Probe(const std::string& url, MainThreadPoster post, ProbeDone done) = 0;
    /// Any request; `done` gets the answer through `post`. A client that sends no requests
    /// answers that it failed.
    virtual void Send(Request, MainThreadPoster post, std::function<void(Response)> done) {
        Response failed;
        failed.error = "this client sends no requests";
        if (post) post([done = std::move(done), failed] { done(failed); });
    }
    /// Blocks until every request made so far has posted its result.
    virtual void WaitIdle() {}
};

/// The libcurl client: one worker thread per request, joined when the client is destroyed.
class CurlHttpClient final : public HttpClient {
public:
    /// `startThread` starts each request's worker; a worker that cannot be started fails its
    /// request at once.
    explicit CurlHttpClient(platform::ThreadStarter startThread = platform::StartSystemThread);
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void FetchText(const std::string& url, MainThreadPoster post, TextDone done) override;
    void Probe(const std::string& url, MainThreadPoster post, ProbeDone done) override;
    void Send(Request request, MainThreadPoster post, std::function<void(Response)> done) override;
    void WaitIdle() override;

    /// Runs one GET on the calling thread: the body, or nothing on failure or over `maxBytes`.
    static std::optional<std::string> Get(const std::string& url, std::size_t maxBytes);
    /// Runs one request on the calling thread (a store's own worker), under the same limits.
    static Response Exchange(const Request& request);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    /// Runs `job` on a worker; false (and logged) when no worker could be started.
    bool Run(std::function<void()> job);

    platform::ThreadStarter _startThread;
    std::mutex _mutex;
    std::vector<Worker> _workers;
};

}  // namespace services
