#include "services/http_client.h"

#include <curl/curl.h>

#include <cerrno>
#include <utility>

namespace services {
namespace {

struct Body {
    std::string text;
    std::size_t limit = 0;
    bool overflow = false;
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    auto& body = *static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body.text.size() + n > body.limit) {
        body.overflow = true;
        return 0;  // aborts the transfer
    }
    body.text.append(data, n);
    return n;
}

bool IsLoopback(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as a dotted address.
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    return dots == 3;
}

// What a failed transfer tells the player's log, in words of our own: never the address, its
// credentials or the answer.
std::string FailureText(CURLcode code, long systemError, const Body& body) {
    if (body.overflow) return "the answer is larger than " + std::to_string(body.limit) + " bytes";
    switch (code) {
        case CURLE_COULDNT_CONNECT:
            return systemError == ECONNREFUSED ? "connection refused"
                                               : "cannot connect to the server";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the server's name is not known";
        case CURLE_OPERATION_TIMEDOUT:
            return "no answer within " + std::to_string(HttpClient::kTimeoutMs / 1000) + " s";
        case CURLE_GOT_NOTHING:
            return "the server closed the connection without an answer";
        default:
            return curl_easy_strerror(code);
    }
}

// False when the request failed or its body went over the limit (cut off and flagged), with
// the reason in `failure`. With a request, its method, body and credentials are used and any
// status counts as an answer.
bool Perform(const std::string& url, Body& body, const HttpClient::Request* request = nullptr,
             long* status = nullptr, std::string* failure = nullptr) {
    if (!HttpClient::Allowed(url)) {
        if (failure) *failure = "the address is neither https nor http on this machine";
        return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        if (failure) *failure = "the HTTP client cannot start";
        return false;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves the encrypted web (nor reaches the local machine in the clear).
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(HttpClient::kTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, request ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_slist* headers = nullptr;
    if (request) {
        // A request that writes goes to web servers only.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        if (request->method != "GET")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request->method.c_str());
        if (!request->body.empty() || request->method == "POST" || request->method == "PUT") {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request->body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request->body.size()));
        }
        headers = curl_slist_append(headers, "Content-Type: application/json");
        headers = curl_slist_append(headers, "Accept: application/json");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        if (!request->user.empty()) {
            curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            curl_easy_setopt(curl, CURLOPT_USERNAME, request->user.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, request->password.c_str());
        }
    }
    const CURLcode code = curl_easy_perform(curl);
    if (status) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
    long systemError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &systemError);
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    const bool ok = code == CURLE_OK && !body.overflow;
    if (!ok && failure) *failure = FailureText(code, systemError, body);
    return ok;
}

}  // namespace

bool HttpClient::Allowed(const std::string& url) {
    CURLU* parts = curl_url();
    if (!parts) return false;
    bool allowed = false;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view s(scheme);
        allowed = s == "https" || (s == "http" && IsLoopback(host));
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parts);
    return allowed;
}

CurlHttpClient::CurlHttpClient() {
    // Once per process, before any worker starts.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

CurlHttpClient::~CurlHttpClient() {
    WaitIdle();
}

void CurlHttpClient::WaitIdle() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(_mutex);
        workers.swap(_workers);
    }
    for (Worker& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

std::optional<std::string> CurlHttpClient::Get(const std::string& url, std::size_t maxBytes) {
    Body body;
    body.limit = maxBytes;
    if (!Perform(url, body)) return std::nullopt;
    return std::move(body.text);
}

HttpClient::Response CurlHttpClient::Exchange(const Request& request) {
    Body body;
    body.limit = request.maxBytes;
    Response response;
    response.ok =
        Perform(request.url, body, &request, &response.status, &response.error) && !body.overflow;
    if (response.ok) response.body = std::move(body.text);
    return response;
}

void CurlHttpClient::Run(std::function<void()> job) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(_mutex);
    // Finished workers are joined here so the list stays short.
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (it->done->load()) {
            it->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
    _workers.push_back({std::thread([job = std::move(job), done] {
                            job();
                            done->store(true);
                        }),
                        done});
}

void CurlHttpClient::FetchText(const std::string& url, MainThreadPoster post, TextDone done) {
    Run([url, post = std::move(post), done = std::move(done)] {
        std::optional<std::string> text = Get(url, kMaxTextBytes);
        if (text && text->empty()) text.reset();
        if (post) post([done, text = std::move(text)]() mutable { done(std::move(text)); });
    });
}

void CurlHttpClient::Probe(const std::string& url, MainThreadPoster post, ProbeDone done) {
    Run([url, post = std::move(post), done = std::move(done)] {
        Body body;
        body.limit = kMaxTextBytes;
        const bool ok = Perform(url, body);
        if (post) post([done, ok] { done(ok); });
    });
}

}  // namespace services
