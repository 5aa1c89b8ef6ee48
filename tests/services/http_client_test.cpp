// The HTTP client fetches only the web: https, and http on this machine; a body over the limit
// is a failure for a fetch and for a probe alike. libcurl is opened by the first request only.

#include "services/http_client.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "tests/support/loopback_server.h"

namespace services {
namespace {

bool ProbeOf(const std::string& url) {
    std::promise<bool> answer;
    {
        CurlHttpClient client;
        client.Probe(
            url, [](std::function<void()> task) { task(); },
            [&answer](bool ok) { answer.set_value(ok); });
    }
    return answer.get_future().get();
}

TEST(HttpClient, OnlyHttpsAndLoopbackHttpAreFetched) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/ads.json", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost:5984/db", true},
        {"http://[::1]:5984/db", true},
        {"http://example.org/ads.json", false},
        {"http://127.0.0.1.example.org/", false},
        {"file:///etc/shadow", false},
        {"ftp://example.org/x", false},
        {"gopher://127.0.0.1/", false},
        {"not a url", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::Allowed(c.url), c.allowed) << c.url;
    EXPECT_FALSE(CurlHttpClient::Get("file:///etc/hostname", HttpClient::kMaxTextBytes));
    EXPECT_FALSE(ProbeOf("file:///etc/hostname"));
}

TEST(HttpClient, ABodyOverTheLimitIsAFailure) {
    support::LoopbackServer small("ok");
    EXPECT_EQ(CurlHttpClient::Get(small.Url(), HttpClient::kMaxTextBytes), "ok");
    EXPECT_TRUE(ProbeOf(small.Url()));
    EXPECT_TRUE(ProbeOf(small.Url("localhost")));

    support::LoopbackServer large(std::string(HttpClient::kMaxTextBytes + 1, 'x'));
    EXPECT_FALSE(CurlHttpClient::Get(large.Url(), HttpClient::kMaxTextBytes));
    EXPECT_FALSE(ProbeOf(large.Url()));
}

bool CurlLoaded() {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (library) dlclose(library);
    return library != nullptr;
}

// In a fresh process (another test may have made a request already).
TEST(HttpClientDeathTest, LibcurlIsOpenedByTheFirstRequestOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool ok = !CurlLoaded();
            {
                CurlHttpClient client;
                ok = ok && !CurlLoaded();
                support::LoopbackServer server("ok");
                ok = ok && CurlHttpClient::Get(server.Url(), HttpClient::kMaxTextBytes) == "ok";
            }
            std::exit(ok && CurlLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace services
