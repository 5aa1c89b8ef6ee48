/*
 * Runs HTTP transfers through a libcurl that is loaded at run time and hands each outcome to the
 * caller's poster. FetchText, Send and Probe pass a job to Run, which starts a thread for it; the
 * job reaches Perform directly or through Get or Exchange, then posts the result. Perform asks
 * Allowed about the address before it makes a transfer handle, and collects the answer in a Body
 * whose limit must be set beforehand. The worker list is shared between calls under a mutex, and
 * WaitIdle joins the threads in it.
 */
#include "services/http_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "platform/platform.h"

namespace services {
namespace {

// What Append gathers during one transfer. The limit starts at 0, so a Body whose limit was not
// set refuses the first byte that arrives.
struct Body {
    std::string text;
    std::size_t limit = 0;
    // libcurl reports only that the write callback failed; this flag lets FailureText name the
    // size as the reason.
    bool overflow = false;
};

// libcurl is opened at the first request, not at start: with the TLS, Kerberos and directory
// libraries it pulls in it keeps megabytes resident that a game that never goes online need not
// pay for.
struct Curl {
    // decltype takes each signature from curl's header without linking to the function. A null
    // pointer here must not be called, so OpenCurl gives out the table only when every lookup
    // succeeded.
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_url) url = nullptr;
    decltype(&curl_url_set) urlSet = nullptr;
    decltype(&curl_url_get) urlGet = nullptr;
    decltype(&curl_url_cleanup) urlCleanup = nullptr;
    decltype(&curl_free) free = nullptr;
};

template <typename F>
bool Bind(void* library, const char* name, F& function) {
    // dlsym gives null for a name the library does not have, which stops the chain of lookups in
    // OpenCurl at that name.
    function = reinterpret_cast<F>(dlsym(library, name));
    return function != nullptr;
}

// Null when libcurl cannot be opened or started. Once per process; the first caller starts it
// before any transfer runs.
const Curl* OpenCurl() {
    // The language runs this initializer once and makes other threads wait for it. A failure is
    // kept as well: after a null result, later calls do not try again.
    static const Curl* const curl = []() -> const Curl* {
        // RTLD_NOW resolves the library's symbols here, so a broken installation fails at this
        // line and not in the middle of a transfer. RTLD_LOCAL keeps those symbols out of later
        // lookups by other libraries.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        // Static, because the returned pointer is used long after this lambda has ended.
        static Curl api;
        decltype(&curl_global_init) globalInit = nullptr;
        const bool bound = Bind(library, "curl_global_init", globalInit) &&
                           Bind(library, "curl_easy_init", api.easyInit) &&
                           Bind(library, "curl_easy_setopt", api.easySetopt) &&
                           Bind(library, "curl_easy_perform", api.easyPerform) &&
                           Bind(library, "curl_easy_getinfo", api.easyGetinfo) &&
                           Bind(library, "curl_easy_cleanup", api.easyCleanup) &&
                           Bind(library, "curl_easy_strerror", api.easyStrerror) &&
                           Bind(library, "curl_slist_append", api.slistAppend) &&
                           Bind(library, "curl_slist_free_all", api.slistFreeAll) &&
                           Bind(library, "curl_url", api.url) &&
                           Bind(library, "curl_url_set", api.urlSet) &&
                           Bind(library, "curl_url_get", api.urlGet) &&
                           Bind(library, "curl_url_cleanup", api.urlCleanup) &&
                           Bind(library, "curl_free", api.free);
        // The order matters: globalInit may be null when a lookup failed, so it is called only
        // when all were bound.
        if (!bound || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
        return &api;
    }();
    return curl;
}

// libcurl calls this for each piece of the answer, and a return value other than the piece's size
// ends the transfer. With a limit of 10 and 8 bytes held, a piece of 3 makes 11 and is refused
// whole, leaving 8; a piece of 2 makes exactly 10 and is kept.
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

// Judges the host by its text alone, without a name lookup. The IPv6 form is accepted with
// brackets too, as a URL carries it.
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
    // Tested first, because the code is then only a general write error that would hide the real
    // reason.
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
            // Perform calls this only after a transfer has run, so OpenCurl has already succeeded
            // and cannot return null here.
            return OpenCurl()->easyStrerror(code);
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
    const Curl* api = OpenCurl();
    CURL* curl = api ? api->easyInit() : nullptr;
    if (!curl) {
        if (failure) *failure = "the HTTP client cannot start";
        return false;
    }
    api->easySetopt(curl, CURLOPT_URL, url.c_str());
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves the encrypted web (nor reaches the local machine in the clear).
    api->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // The option call is variadic, so nothing converts its numbers: they must be passed as long,
    // or as curl_off_t for the _LARGE option below.
    api->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api->easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    // Covers the whole transfer, from the name lookup through the redirects to the last byte, not
    // each step by itself.
    api->easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(HttpClient::kTimeoutMs));
    // Transfers run on worker threads, and a signal used for a timeout would affect the whole
    // process.
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Without a request a status of 400 or above fails the transfer, so Get does not return an
    // error page as content. With one, a 404 is still an answer and its body is kept.
    api->easySetopt(curl, CURLOPT_FAILONERROR, request ? 0L : 1L);
    api->easySetopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    api->easySetopt(curl, CURLOPT_WRITEDATA, &body);
    // A null list is valid both to append to and to free, so the path without a request needs no
    // case of its own.
    curl_slist* headers = nullptr;
    if (request) {
        // A request that writes goes to web servers only.
        api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        if (request->method != "GET")
            api->easySetopt(curl, CURLOPT_CUSTOMREQUEST, request->method.c_str());
        // An empty POST or PUT still comes through here so that it is sent with a body of length
        // 0; a DELETE without a body skips it.
        if (!request->body.empty() || request->method == "POST" || request->method == "PUT") {
            // libcurl keeps this pointer and does not copy the bytes, so the request must live
            // until easyPerform returns. The explicit size lets the body hold zero bytes.
            api->easySetopt(curl, CURLOPT_POSTFIELDS, request->body.data());
            api->easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                            static_cast<curl_off_t>(request->body.size()));
        }
        headers = api->slistAppend(headers, "Content-Type: application/json");
        headers = api->slistAppend(headers, "Accept: application/json");
        std::string bearer;
        if (!request->bearer.empty()) {
            bearer = "Authorization: Bearer " + request->bearer;
            // The append copies the text, so `bearer` may go out of scope before the transfer. The
            // list itself is not copied and must stay until the handle is gone.
            headers = api->slistAppend(headers, bearer.c_str());
        }
        api->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
        if (!request->user.empty()) {
            api->easySetopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
            api->easySetopt(curl, CURLOPT_USERNAME, request->user.c_str());
            api->easySetopt(curl, CURLOPT_PASSWORD, request->password.c_str());
        }
    }
    const CURLcode code = api->easyPerform(curl);
    // Both values live in the handle and must be read before easyCleanup. The status stays 0 when
    // no answer came.
    if (status) api->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, status);
    long systemError = 0;
    api->easyGetinfo(curl, CURLINFO_OS_ERRNO, &systemError);
    api->easyCleanup(curl);
    api->slistFreeAll(headers);
    const bool ok = code == CURLE_OK && !body.overflow;
    if (!ok && failure) *failure = FailureText(code, systemError, body);
    return ok;
}

}  // namespace

// Lets https through to any host and http only to this machine. Without libcurl, or with an
// address it cannot parse, the result is false.
bool HttpClient::Allowed(const std::string& url) {
    const Curl* api = OpenCurl();
    CURLU* parts = api ? api->url() : nullptr;
    if (!parts) return false;
    bool allowed = false;
    char* scheme = nullptr;
    char* host = nullptr;
    // The chain stops at the first failure and leaves the later pointers null, which the frees
    // below accept. libcurl gives the scheme in lower case, so a plain comparison is enough.
    if (api->urlSet(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        api->urlGet(parts, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        api->urlGet(parts, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const std::string_view s(scheme);
        allowed = s == "https" || (s == "http" && IsLoopback(host));
    }
    api->free(scheme);
    api->free(host);
    api->urlCleanup(parts);
    return allowed;
}

CurlHttpClient::CurlHttpClient(platform::ThreadStarter startThread)
    : _startThread(std::move(startThread)) {}

// Destroying a std::thread that is still joinable ends the process, so the workers are joined
// before the list goes.
CurlHttpClient::~CurlHttpClient() {
    WaitIdle();
}

// The list is taken out under the lock and joined outside it, so a slow transfer does not hold up
// Run. Jobs started after the swap are not waited for, and posted callbacks may still be pending
// on return.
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
    // ok means that a whole answer arrived, whatever its status; a caller must look at the status
    // to tell a 200 from a 500.
    response.ok =
        Perform(request.url, body, &request, &response.status, &response.error) && !body.overflow;
    if (response.ok) response.body = std::move(body.text);
    return response;
}

bool CurlHttpClient::Run(std::function<void()> job) {
    // Shared by the job and the list entry. The thread sets it as its last step, so joining a
    // finished worker below takes hardly any time although the mutex is held.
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
    try {
        _workers.push_back({_startThread([job = std::move(job), done] {
                                job();
                                done->store(true);
                            }),
                            done});
    } catch (const std::system_error& e) {
        platform::GetLog().Error(std::string("HTTP: no thread for the request: ") + e.what());
        // The job may already have been moved away here, so callers report the failure with their
        // own copies of `post` and `done`.
        return false;
    }
    return true;
}

void CurlHttpClient::FetchText(const std::string& url, MainThreadPoster post, TextDone done) {
    if (!Run([url, post, done] {
            std::optional<std::string> text = Get(url, kMaxTextBytes);
            // An empty answer counts as no text, so `done` gets either some text or nothing.
            if (text && text->empty()) text.reset();
            if (post) post([done, text = std::move(text)]() mutable { done(std::move(text)); });
        }))
        if (post) post([done] { done(std::nullopt); });
}

void CurlHttpClient::Send(Request request, MainThreadPoster post,
                          std::function<void(Response)> done) {
    if (!Run([request = std::move(request), post, done] {
            Response response = Exchange(request);
            if (post)
                post([done, response = std::move(response)]() mutable {
                    // Moves the response out, so the posted function is good for one call.
                    done(std::move(response));
                });
        })) {
        Response failed;
        failed.error = "the HTTP client cannot start";
        if (post) post([done, failed] { done(failed); });
    }
}

// Downloads the body as well: an answer over kMaxTextBytes or a status of 400 and above gives
// false.
void CurlHttpClient::Probe(const std::string& url, MainThreadPoster post, ProbeDone done) {
    if (!Run([url, post, done] {
            Body body;
            body.limit = kMaxTextBytes;
            const bool ok = Perform(url, body);
            if (post) post([done, ok] { done(ok); });
        }))
        if (post) post([done] { done(false); });
}

}  // namespace services
