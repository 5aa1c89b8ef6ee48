// The CouchDB adapter against the development server (PouchDB Server) on a free port.

#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>
#include <string>

#include "online/user_data.h"
#include "services/desktop/document_store_couch.h"
#include "services/http_client.h"
#include "tests/support/harness.h"
#include "tests/support/leaderboard_server.h"

namespace tenfold {
namespace {

using services::CouchDocumentStore;

class CouchStore : public ::testing::Test {
protected:
    CouchStore() : store({server.Url(), {}, {}}, {}) {}

    services::DocumentsResult Read(const std::string& collection = "UserData_Sheets") {
        std::promise<services::DocumentsResult> done;
        store.Query(collection, {}, [&](services::DocumentsResult r) { done.set_value(r); });
        return done.get_future().get();
    }
    // Every page of a paged read, with whether it ended well.
    std::pair<bool, std::vector<services::Document>> Pages(std::size_t pageSize,
                                                           std::size_t* pages = nullptr) {
        std::promise<bool> done;
        std::vector<services::Document> all;
        store.ReadPages("UserData_Sheets", pageSize, [&](services::DocumentPage page) {
            for (auto& d : page.documents) all.push_back(std::move(d));
            if (pages) ++*pages;
            if (page.last || !page.ok) done.set_value(page.ok);
        });
        const bool ok = done.get_future().get();
        return {ok, all};
    }
    services::WriteResult Set(const UserData& user) {
        std::promise<services::WriteResult> done;
        store.Set("UserData_Sheets", user.ToDocument(),
                  [&](services::WriteResult r) { done.set_value(r); });
        return done.get_future().get();
    }
    services::WriteResult Delete(const std::string& id) {
        std::promise<services::WriteResult> done;
        store.Delete("UserData_Sheets", id, [&](services::WriteResult r) { done.set_value(r); });
        return done.get_future().get();
    }
    // A request of our own, as another client would send it.
    services::HttpClient::Response Raw(std::string method, std::string path,
                                       std::string body = {}) {
        services::HttpClient::Request request;
        request.method = std::move(method);
        request.url = server.Url() + path;
        request.body = std::move(body);
        return services::CurlHttpClient::Exchange(request);
    }
    std::vector<UserData> Users(const std::vector<services::Document>& documents) {
        std::vector<UserData> users;
        for (const auto& d : documents) users.push_back(UserData::FromDocument(d));
        return users;
    }

    support::Harness h;
    support::LeaderboardServer server;
    CouchDocumentStore store;
};

TEST_F(CouchStore, WritesIntegersUnderTheDecimalIdAndReplacesWholeDocuments) {
    EXPECT_EQ(CouchDocumentStore::DatabaseName("UserData_Sheets"), "userdata_sheets");
    EXPECT_EQ(CouchDocumentStore::DatabaseName("9 Lives"), "c9_lives");
    ASSERT_TRUE(Set({1700000000123, "alpha", 50}).ok);
    const auto raw = Raw("GET", "userdata_sheets/1700000000123");
    ASSERT_EQ(raw.status, 200) << raw.body;
    const auto json = nlohmann::json::parse(raw.body);
    EXPECT_TRUE(json["ID"].is_number_integer());
    EXPECT_EQ(json["ID"].get<std::int64_t>(), 1700000000123);
    EXPECT_TRUE(json["Point"].is_number_integer());
    EXPECT_EQ(json["Name"], "alpha");
    // A second write carries the revision; the answer is the new document, not a conflict.
    ASSERT_TRUE(Set({1700000000123, "alpha", 70}).ok);
    ASSERT_TRUE(Set({2, "bravo", 10}).ok);
    EXPECT_EQ(Users(Read().documents),
              (std::vector<UserData>{{1700000000123, "alpha", 70}, {2, "bravo", 10}}));
    EXPECT_TRUE(Delete("2").ok);
    EXPECT_TRUE(Delete("2").ok);  // already gone
    EXPECT_EQ(Read().documents.size(), 1u);
}

TEST_F(CouchStore, AMissingDatabaseIsCreatedOnFirstRead) {
    EXPECT_EQ(Raw("GET", "fresh_scores").status, 404);
    const auto read = Read("Fresh_Scores");
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_TRUE(read.documents.empty());
    EXPECT_EQ(Raw("GET", "fresh_scores").status, 200);
}

TEST_F(CouchStore, WritesAfterAnotherClientsUseTheNewRevision) {
    ASSERT_TRUE(Set({7, "seven", 1}).ok);
    // Another client rewrites the document while ours is queued behind a slow read.
    for (int i = 0; i < 5; ++i) {
        const auto rev = nlohmann::json::parse(Raw("GET", "userdata_sheets/7").body)["_rev"];
        ASSERT_EQ(
            Raw("PUT", "userdata_sheets/7",
                nlohmann::json{{"_rev", rev}, {"ID", 7}, {"Name", "other"}, {"Point", i}}.dump())
                .status,
            201);
        ASSERT_TRUE(Set({7, "seven", 100u + i}).ok);
    }
    EXPECT_EQ(Users(Read().documents), (std::vector<UserData>{{7, "seven", 104}}));
}

TEST_F(CouchStore, TheServerRefusesDocumentsOutsideTheRules) {
    struct Case {
        std::string id;
        nlohmann::json doc;
        bool accepted;
    };
    const std::string long33(33, 'a');
    std::string emoji32;  // 32 characters, 64 UTF-16 units
    for (int i = 0; i < 32; ++i) emoji32 += "\xF0\x9F\x98\x80";
    const Case cases[] = {
        {"5", {{"ID", 5}, {"Name", "ok"}, {"Point", 3}}, true},
        {"6", {{"ID", 6}, {"Name", std::string(32, 'b')}, {"Point", 0}}, true},
        {"7", {{"ID", 8}, {"Name", "wrong id"}, {"Point", 3}}, false},
        {"9", {{"ID", 9}, {"Name", "minus"}, {"Point", -5}}, false},
        {"10", {{"ID", 10}, {"Name", "half"}, {"Point", 2.5}}, false},
        {"11", {{"ID", 11}, {"Name", "text"}, {"Point", "12"}}, false},
        {"12", {{"ID", 12}, {"Name", ""}, {"Point", 1}}, false},
        {"13", {{"ID", 13}, {"Name", long33}, {"Point", 1}}, false},
        {"14", {{"ID", 14}, {"Name", "bell\u0007"}, {"Point", 1}}, false},
        {"15", {{"ID", 15}, {"Name", 42}, {"Point", 1}}, false},
        {"16", {{"ID", "16"}, {"Name", "string id"}, {"Point", 1}}, false},
        {"17", {{"ID", 17}, {"Name", emoji32}, {"Point", 1}}, true},
        {"18", {{"ID", 18}, {"Name", emoji32 + "a"}, {"Point", 1}}, false},
        {"19", {{"ID", 19}, {"Name", "x"}, {"Point", 1}, {"Extra", 1}}, false},
    };
    for (const auto& c : cases) {
        const auto answer = Raw("PUT", "userdata_sheets/" + c.id, c.doc.dump());
        EXPECT_EQ(answer.status == 201, c.accepted) << c.doc.dump() << " -> " << answer.body;
    }
    // The adapter reports the server's refusal.
    services::Document bad = UserData(20, "x", 1).ToDocument();
    bad.fields["Point"] = std::int64_t{-5};
    std::promise<services::WriteResult> done;
    store.Set("UserData_Sheets", bad, [&](services::WriteResult r) { done.set_value(r); });
    const auto refused = done.get_future().get();
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("403"), std::string::npos) << refused.error;
}

TEST_F(CouchStore, PagesCoverTheCollectionAndBatchesDeleteIt) {
    // More than two pages and two deletion batches, written straight to the server.
    nlohmann::json docs = nlohmann::json::array();
    std::vector<std::string> ids;
    for (int i = 1; i <= 2300; ++i) {
        docs.push_back({{"_id", std::to_string(i)}, {"ID", i}, {"Name", "p"}, {"Point", i}});
        ids.push_back(std::to_string(i));
    }
    ASSERT_EQ(
        Raw("POST", "userdata_sheets/_bulk_docs", nlohmann::json{{"docs", docs}}.dump()).status,
        201);
    std::size_t pages = 0;
    auto [ok, all] = Pages(1000, &pages);
    ASSERT_TRUE(ok);
    EXPECT_EQ(all.size(), 2300u);  // the rules document is not a record
    EXPECT_EQ(pages, 3u);
    std::promise<services::WriteResult> done;
    ids.push_back("missing");
    store.DeleteMany("UserData_Sheets", ids, [&](services::WriteResult r) { done.set_value(r); });
    EXPECT_TRUE(done.get_future().get().ok);
    EXPECT_TRUE(Pages(1000).second.empty());
}

// A trim deletes what it read: a best another client wrote after the read survives it.
TEST_F(CouchStore, AStaleTrimKeepsTheNewerBestWrittenSinceItsRead) {
    for (const UserData& u : {UserData{1, "a", 50}, UserData{2, "b", 5}, UserData{3, "c", 4}})
        ASSERT_TRUE(Set(u).ok);
    std::vector<services::DocumentRevision> read;
    for (const auto& d : Pages(10).second) {
        EXPECT_FALSE(d.revision.empty()) << d.id;
        if (d.id != "1") read.push_back({d.id, d.revision});
    }
    // The player's newer best, after the trim's read.
    const auto rev = nlohmann::json::parse(Raw("GET", "userdata_sheets/2").body)["_rev"];
    ASSERT_EQ(Raw("PUT", "userdata_sheets/2",
                  nlohmann::json{{"_rev", rev}, {"ID", 2}, {"Name", "b"}, {"Point", 900}}.dump())
                  .status,
              201);
    std::promise<services::WriteResult> done;
    store.DeleteRead("UserData_Sheets", read, [&](services::WriteResult r) { done.set_value(r); });
    const auto result = done.get_future().get();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.conflicts, 1u);
    EXPECT_EQ(Users(Pages(10).second), (std::vector<UserData>{{1, "a", 50}, {2, "b", 900}}));
}

TEST_F(CouchStore, AStoppedServerFailsTheRead) {
    server.Stop();
    const auto read = Read();
    EXPECT_FALSE(read.ok);
    EXPECT_FALSE(Pages(1000).first);
    EXPECT_FALSE(Set({1, "one", 1}).ok);
    // What a failure reports never holds the credentials.
    CouchDocumentStore secret({server.Url(), "game", "s3cret"}, {});
    std::promise<services::DocumentsResult> done;
    secret.Query("UserData_Sheets", {}, [&](services::DocumentsResult r) { done.set_value(r); });
    const auto failed = done.get_future().get();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error.find("s3cret"), std::string::npos) << failed.error;
}

}  // namespace
}  // namespace tenfold
