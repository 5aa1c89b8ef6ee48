// Remote configuration from a URL (the development server serves the JSON): values under the
// local file's rules, the last good copy kept and used when a fetch fails.

#include "platform/remote_config_url.h"

#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>

#include "platform/http_client.h"
#include "tests/support/harness.h"
#include "tests/support/leaderboard_server.h"

namespace tenfold {
namespace {

using platform::TaskResult;

class UrlRemoteConfigTest : public ::testing::Test {
protected:
    UrlRemoteConfigTest() {
        Put("", "");
        Put("/good", R"({"Daily_Rewards_Keys": 30, "Is_Hide_All_Ads": true, "Unknown": 1})");
        Put("/huge",
            nlohmann::json{{"Daily_Rewards_Keys", 40}, {"Pad", std::string(70000, 'x')}}.dump());
    }
    void Put(const std::string& path, std::string body) {
        platform::HttpClient::Request request{
            "PUT", server.Url() + "config" + path, std::move(body), {}, {}, 64 * 1024};
        const auto answer = platform::CurlHttpClient::Exchange(request);
        ASSERT_TRUE(answer.status == 201 || answer.status == 412) << answer.body;
    }
    // One start of the game's remote configuration: defaults, fetch, activate.
    TaskResult::State Start(const std::string& url, platform::UrlRemoteConfig*& out) {
        client = std::make_unique<platform::UrlRemoteConfig>(url, h.DataDir(), nullptr);
        out = client.get();
        client->SetDefaultsAsync(
            {{"Daily_Rewards_Keys", std::int64_t{20}}, {"Is_Hide_All_Ads", false}},
            [](const TaskResult&) {});
        std::promise<TaskResult::State> fetched;
        client->FetchAsync(0, [&](const TaskResult& r) { fetched.set_value(r.state); });
        const auto state = fetched.get_future().get();
        client->ActivateAsync([](const TaskResult&, bool) {});
        return state;
    }

    support::Harness h;
    support::LeaderboardServer server;
    std::unique_ptr<platform::UrlRemoteConfig> client;
};

TEST_F(UrlRemoteConfigTest, FetchedValuesAndTheLastGoodCopy) {
    platform::UrlRemoteConfig* config = nullptr;
    // Nothing fetched yet and nothing kept: a failed fetch.
    EXPECT_EQ(Start(server.Url() + "config/missing", config), TaskResult::State::Faulted);
    EXPECT_EQ(config->Info().lastFetchStatus, platform::LastFetchStatus::Failure);

    EXPECT_EQ(Start(server.Url() + "config/good", config), TaskResult::State::Completed);
    EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30);
    EXPECT_EQ(config->GetBool("Is_Hide_All_Ads"), true);
    EXPECT_TRUE(std::filesystem::exists(config->CopyPath()));

    // Over the local file's 64 KB, or not an object: the kept copy serves.
    EXPECT_EQ(Start(server.Url() + "config/huge", config), TaskResult::State::Completed);
    EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30);
    EXPECT_EQ(Start(server.Url() + "_all_dbs", config), TaskResult::State::Completed);
    EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30);

    server.Stop();
    EXPECT_EQ(Start(server.Url() + "config/good", config), TaskResult::State::Completed);
    EXPECT_EQ(config->Info().lastFetchStatus, platform::LastFetchStatus::Success);
    EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30);
    EXPECT_TRUE(h.Log().Contains("using the last good copy"));
}

}  // namespace
}  // namespace tenfold
