// The CouchDB adapter over answers a server may give: every row shape the API documents (gone
// keys, deleted documents, rows without id or doc), listings that never end or go round, a
// refused connection, and credentials sent only to the server they were configured for.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>

#include "services/couch_protocol.h"
#include "services/desktop/document_store_couch.h"
#include "services/desktop/local_services.h"
#include "tests/support/harness.h"
#include "tests/support/scripted_http_server.h"

namespace tenfold {
namespace {

namespace couch = services::couch;
using support::ScriptedHttpServer;

couch::Answer Ok(std::string body) {
    return couch::MakeAnswer("GET", true, 200, std::move(body));
}

TEST(CouchAnswers, EveryRowShapeOfAListingIsReadWithoutAssumingItsMembers) {
    struct Case {
        std::string body;
        std::vector<std::string> ids;  // the documents taken
        bool ok;
    };
    const std::string doc = R"("doc": {"_id": "1", "ID": 1, "Name": "ann", "Point": 5})";
    const Case cases[] = {
        {R"({"total_rows": 1, "offset": 0, "rows": [{"id": "1", "key": "1", "value": {"rev": "1-a"}, )" +
             doc + "}]}",
         {"1"},
         true},
        // A key that is gone, a deleted document, rows without id or doc, rows of other types.
        {R"({"rows": [{"key": "2", "error": "not_found"},
                      {"id": "3", "key": "3", "value": {"rev": "2-b", "deleted": true}, "doc": null},
                      {"key": "4", "value": {"rev": "1-c"}},
                      {"id": "5", "key": "5", "value": {"rev": "1-d"}},
                      {"id": 6, "doc": {"ID": 6}},
                      {"id": "7", "error": "not_found", "doc": {"ID": 7}},
                      {"id": "8", "doc": [1, 2]},
                      null, 7, "row", [],
                      {"id": "_design/leaderboard", "doc": {"views": {}}},
                      {"id": "9", )" +
             doc + "}]}",
         {"9"},
         true},
        {R"({"rows": []})", {}, true},
        {R"({"total_rows": 0})", {}, false},
        {R"({"rows": {"id": "1"}})", {}, false},
        {R"([{"rows": []}])", {}, false},
        {R"("rows")", {}, false},
        {"{\"rows\": " + std::string(70, '[') + std::string(70, ']') + "}", {}, false},
        {"", {}, false},
    };
    for (const Case& c : cases) {
        services::DocumentPage page;
        couch::Listing listing;
        const std::string error = couch::ReadPage(Ok(c.body), 1000, page, listing);
        EXPECT_EQ(error.empty(), c.ok) << c.body << ": " << error;
        std::vector<std::string> ids;
        for (const auto& d : page.documents) ids.push_back(d.id);
        EXPECT_EQ(ids, c.ids) << c.body;
    }
}

TEST(CouchAnswers, RevisionBatchAndErrorAnswersOfEveryShape) {
    // The current revisions of a batch: only documents still there are deleted.
    std::string body;
    EXPECT_EQ(couch::DeletionsBody(Ok(R"({"rows": [{"key": "1", "error": "not_found"},
        {"id": "2", "key": "2", "value": {"rev": "3-x", "deleted": true}},
        {"id": "3", "key": "3", "value": {"rev": 7}}, {"id": "4", "key": "4"},
        {"id": "5", "key": "5", "value": {"rev": "1-y", "deleted": "no"}},
        {"key": "6", "value": {"rev": "1-z"}}, null]})"),
                                   body),
              "");
    EXPECT_EQ(
        nlohmann::json::parse(body),
        nlohmann::json::parse(R"({"docs": [{"_id": "5", "_rev": "1-y", "_deleted": true}]})"));
    EXPECT_EQ(couch::DeletionsBody(Ok(R"({"rows": [{"key": "1", "error": "not_found"}]})"), body),
              "");
    EXPECT_TRUE(body.empty());
    EXPECT_NE(couch::DeletionsBody(Ok(R"({"total_rows": 3})"), body), "");

    // _bulk_docs: a conflict stands, any other refusal is named, odd members do not throw.
    struct Bulk {
        std::string body;
        std::string error;
    };
    for (const Bulk& b :
         {Bulk{R"([{"ok": true, "id": "1", "rev": "2-a"}, {"id": "2", "error": "conflict"}])", ""},
          Bulk{R"([{"id": 3, "error": "forbidden", "reason": 9}])",
               "_bulk_docs refused a document: no reason"},
          Bulk{R"([{"id": "4", "error": "forbidden", "reason": "Name"}])",
               "_bulk_docs refused 4: Name"},
          Bulk{R"([null, 1, {"error": ["x"]}])", "_bulk_docs refused a document: no reason"},
          Bulk{R"({"rows": []})", ""}}) {
        EXPECT_EQ(couch::BulkError(couch::MakeAnswer("POST", true, 201, b.body)), b.error)
            << b.body;
    }

    // Refusals with reasons of any type, and documents without a revision.
    for (const char* refusal :
         {R"({"error": "unauthorized", "reason": 401})", R"({"error": 5})", R"([1])", "<html>"}) {
        const auto answer = couch::MakeAnswer("GET", true, 401, refusal);
        EXPECT_EQ(answer.error.rfind("GET answered 401", 0), 0u) << refusal;
    }
    EXPECT_EQ(couch::MakeAnswer("GET", true, 403, R"({"error": "forbidden", "reason": 7})").error,
              "GET answered 403: forbidden");
    std::string rev;
    for (const char* document : {R"({"_rev": 5})", R"({"ID": 1})", "[]", "null"})
        EXPECT_NE(couch::ReadRevision(Ok(document), rev), "") << document;
    EXPECT_EQ(couch::ReadRevision(Ok(R"({"_rev": "1-a"})"), rev), "");
    EXPECT_EQ(rev, "1-a");
}

// The adapter reading whole pages from a scripted server, page size 2.
class CouchListing : public ::testing::Test {
protected:
    std::pair<bool, std::string> ReadAll(const std::string& url, std::size_t* pages = nullptr) {
        services::CouchDocumentStore store({url, {}, {}}, {});
        std::promise<std::pair<bool, std::string>> done;
        store.ReadPages("UserData_Sheets", 2, [&](services::DocumentPage page) {
            if (pages) ++*pages;
            if (page.last || !page.ok) done.set_value({page.ok, page.error});
        });
        return done.get_future().get();
    }
    static std::string Row(const std::string& id) {
        return nlohmann::json{{"id", id},
                              {"key", id},
                              {"value", {{"rev", "1-a"}}},
                              {"doc", {{"_id", id}, {"ID", 1}, {"Name", "n"}, {"Point", 1}}}}
            .dump();
    }
    support::Harness h;
};

TEST_F(CouchListing, AListingThatDoesNotMoveOnEnds) {
    // Always the same full page, whatever the start key.
    ScriptedHttpServer same([](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Reply{200, R"({"rows": [)" + Row("1") + "," + Row("2") + "]}"};
    });
    auto [ok, error] = ReadAll(same.Url());
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("does not move on"), std::string::npos) << error;
    EXPECT_EQ(same.Requests().size(), 2u);

    // Two pages in turn, round and round.
    ScriptedHttpServer round([](const ScriptedHttpServer::Request& r) {
        const bool second = r.target.find("startkey=%222%22") != std::string::npos;
        return ScriptedHttpServer::Reply{
            200, second ? R"({"rows": [)" + Row("3") + "," + Row("4") + "]}"
                        : R"({"rows": [)" + Row("1") + "," + Row("2") + "]}"};
    });
    std::tie(ok, error) = ReadAll(round.Url());
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("does not move on"), std::string::npos) << error;
    EXPECT_LE(round.Requests().size(), 4u);

    // Full pages of rows that are no documents move nothing.
    ScriptedHttpServer gone([](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Reply{
            200, R"({"rows": [{"key": "1", "error": "not_found"}, {"key": "2"}]})"};
    });
    std::tie(ok, error) = ReadAll(gone.Url());
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("does not move on"), std::string::npos) << error;
}

TEST_F(CouchListing, AnEndlessListingOfNewIdsStopsAtThePageBound) {
    std::atomic<int> served{0};
    ScriptedHttpServer endless([&served](const ScriptedHttpServer::Request&) {
        const std::string n = std::to_string(served.fetch_add(1));
        std::string body = R"({"rows": [)";
        body.append(Row(n + "a")).append(",").append(Row(n + "b")).append("]}");
        return ScriptedHttpServer::Reply{200, body};
    });
    std::size_t pages = 0;
    const auto [ok, error] = ReadAll(endless.Url(), &pages);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("goes on past 100 pages"), std::string::npos) << error;
    EXPECT_EQ(served.load(), static_cast<int>(couch::kMaxPages) + 1);
    EXPECT_EQ(pages, couch::kMaxPages + 1);  // the pages read, then the failure
}

TEST_F(CouchListing, ARefusedConnectionIsCalledSo) {
    std::string url;
    {
        ScriptedHttpServer closed(
            [](const ScriptedHttpServer::Request&) { return ScriptedHttpServer::Reply{}; });
        url = closed.Url();
    }
    const auto [ok, error] = ReadAll(url);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "GET failed: connection refused");
}

// services.json's credentials reach its own server, never the one the environment names.
TEST(CouchCredentials, GoOnlyToTheServerTheyWereConfiguredFor) {
    support::Harness h;
    auto answer = [](const ScriptedHttpServer::Request&) {
        return ScriptedHttpServer::Reply{200, R"({"rows": []})"};
    };
    ScriptedHttpServer configured(answer);
    ScriptedHttpServer other(answer);
    std::ofstream(h.DataDir() / "services.json") << nlohmann::json{
        {"documents", configured.Url()},
        {"documents_user", "u"},
        {"documents_password", "s3cret"}}.dump();
    auto readWith = [&](const char* variable) {
        if (variable)
            ::setenv("TENFOLD_DOCUMENTS_URL", variable, 1);
        else
            ::unsetenv("TENFOLD_DOCUMENTS_URL");
        services::LocalServices services({true, h.DataDir(), 0}, {});
        std::promise<bool> done;
        services.GetDocuments().Query("UserData_Sheets", {},
                                      [&](services::DocumentsResult r) { done.set_value(r.ok); });
        EXPECT_TRUE(done.get_future().get());
        ::unsetenv("TENFOLD_DOCUMENTS_URL");
    };
    readWith(other.Url().c_str());
    ASSERT_FALSE(other.Requests().empty());
    for (const auto& r : other.Requests()) EXPECT_EQ(r.authorization, "") << r.target;
    EXPECT_TRUE(configured.Requests().empty());

    readWith(nullptr);
    ASSERT_FALSE(configured.Requests().empty());
    for (const auto& r : configured.Requests())
        EXPECT_EQ(r.authorization, "Basic dTpzM2NyZXQ=") << r.target;  // u:s3cret
    const std::size_t before = configured.Requests().size();
    readWith(configured.Url().c_str());  // the same server named again: its credentials go
    ASSERT_GT(configured.Requests().size(), before);
    EXPECT_EQ(configured.Requests().back().authorization, "Basic dTpzM2NyZXQ=");
}

}  // namespace
}  // namespace tenfold
