// Remote configuration from a URL (the development server serves the JSON): values under the
// local file's rules, the last good copy kept and used when a fetch fails.

#include "services/remote_config_url.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "services/http_client.h"
#include "tests/support/harness.h"
#include "tests/support/leaderboard_server.h"
#include "tests/support/loopback_server.h"

namespace tenfold {
namespace {

using services::TaskResult;

class UrlRemoteConfigTest : public ::testing::Test {
protected:
    UrlRemoteConfigTest() {
        Put("", "");
        Put("/good", R"({"Daily_Rewards_Keys": 30, "Is_Hide_All_Ads": true, "Unknown": 1})");
        Put("/huge",
            nlohmann::json{{"Daily_Rewards_Keys", 40}, {"Pad", std::string(70000, 'x')}}.dump());
    }
    void Put(const std::string& path, std::string body) {
        services::HttpClient::Request request{
            "PUT", server.Url() + "config" + path, std::move(body), {}, {}, 64 * 1024};
        const auto answer = services::CurlHttpClient::Exchange(request);
        ASSERT_TRUE(answer.status == 201 || answer.status == 412) << answer.body;
    }
    // One start of the game's remote configuration: defaults, fetch, activate.
    TaskResult::State Start(const std::string& url, services::UrlRemoteConfig*& out) {
        client = std::make_unique<services::UrlRemoteConfig>(url, h.DataDir(), nullptr);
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
    std::unique_ptr<services::UrlRemoteConfig> client;
};

TEST_F(UrlRemoteConfigTest, FetchedValuesAndTheLastGoodCopy) {
    services::UrlRemoteConfig* config = nullptr;
    // Nothing fetched yet and nothing kept: a failed fetch.
    EXPECT_EQ(Start(server.Url() + "config/missing", config), TaskResult::State::Faulted);
    EXPECT_EQ(config->Info().lastFetchStatus, services::LastFetchStatus::Failure);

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
    EXPECT_EQ(config->Info().lastFetchStatus, services::LastFetchStatus::Success);
    EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30);
    EXPECT_TRUE(h.Log().Contains("using the last good copy"));
}

// A download the game's checks refuse never becomes the kept copy, and one they pass is kept
// only once it has been applied: after an outage the last good values serve.
TEST_F(UrlRemoteConfigTest, OnlyACopyThatPassedAndWasAppliedIsKept) {
    services::UrlRemoteConfig* config = nullptr;
    ASSERT_EQ(Start(server.Url() + "config/good", config), TaskResult::State::Completed);
    ASSERT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30);
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    for (const std::string& refused :
         {R"({"Daily_Rewards_Keys": 90, "Pad": )" + deep + "}", std::string("[1, 2]")}) {
        support::LoopbackServer hostile(refused);
        EXPECT_EQ(Start(hostile.Url() + "config", config), TaskResult::State::Completed);
        EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 30) << refused;
        EXPECT_TRUE(h.Log().Contains("answered a refused configuration"));
    }
    {
        // Passed, fetched, not yet activated: the copy on disk is still the last applied one.
        support::LoopbackServer next(R"({"Daily_Rewards_Keys": 45, "Is_Hide_All_Ads": "yes"})");
        client = std::make_unique<services::UrlRemoteConfig>(next.Url() + "config", h.DataDir(),
                                                             nullptr);
        client->SetDefaultsAsync(
            {{"Daily_Rewards_Keys", std::int64_t{20}}, {"Is_Hide_All_Ads", false}},
            [](const TaskResult&) {});
        std::promise<void> fetched;
        client->FetchAsync(0, [&](const TaskResult&) { fetched.set_value(); });
        fetched.get_future().get();
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(client->CopyPath()))["Daily_Rewards_Keys"],
                  30);
        std::optional<std::int64_t> applied;
        client->ActivateAsync(
            [&](const TaskResult&, bool) { applied = client->GetInt64("Daily_Rewards_Keys"); });
        EXPECT_EQ(applied, 45);
        // Kept: only the values that passed; the switch of the wrong type is left out.
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(client->CopyPath())),
                  nlohmann::json::parse(R"({"Daily_Rewards_Keys": 45})"));
    }
    server.Stop();
    EXPECT_EQ(Start(server.Url() + "config/good", config), TaskResult::State::Completed);
    EXPECT_EQ(config->GetInt64("Daily_Rewards_Keys"), 45);
    EXPECT_EQ(config->GetBool("Is_Hide_All_Ads"), false);
}

}  // namespace
}  // namespace tenfold
