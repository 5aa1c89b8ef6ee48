// The leaderboard over a collection of 200,000 documents: the first page on screen, the whole
// read ranked, and the trim of everything below the tenth place. The embedded SQLite store
// always; a CouchDB-speaking server too: the one TENFOLD_DOCUMENTS_URL names, else the
// development server started here (its database "bench_sheets" is filled first). Without node
// or the server's packages the server's benchmarks are skipped, and say so.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>

#include "online/rank_tally.h"
#include "online/user_data.h"
#include "services/desktop/document_store_couch.h"
#include "services/desktop/document_store_sqlite.h"
#include "services/http_client.h"
#include "tests/support/leaderboard_server.h"

namespace {

// Keep this a multiple of 10,000: FilledCouch posts whole batches of that size and would otherwise
// write more documents than the SQLite store gets.
constexpr int kDocuments = 200000;
// FilledCouch fills "bench_sheets", the lower-case form of this name, since CouchDB allows no
// capitals in database names. Change both together.
constexpr const char* kCollection = "Bench_Sheets";

std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() / "tenfold-bench-leaderboard";
}

// Blocks until the store has answered a query. The callback refers to the local promise, so this
// must not return earlier.
void Wait(services::DocumentStore& store) {
    std::promise<void> done;
    store.Query("Nothing", {"", false, 1}, [&](services::DocumentsResult) { done.set_value(); });
    done.get_future().wait();
}

// Fills the SQLite file straight through SQL, in one transaction.
std::unique_ptr<services::SqliteDocumentStore> FilledSqlite() {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    const auto file = Folder() / "documents.sqlite";
    auto store = std::make_unique<services::SqliteDocumentStore>(file, nullptr);
    // Must come before the statements are prepared, because SQLite can't prepare an INSERT into a
    // table that doesn't exist.
    Wait(*store);  // creates the tables
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    // Without the transaction each of the 800,000 inserts (one document and three fields, 200,000
    // times) would be committed by itself.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* doc = nullptr;
    sqlite3_stmt* field = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO documents (collection, id) VALUES (?1, ?2)", -1, &doc,
                       nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO fields (doc, name, value) VALUES (?1, ?2, ?3)", -1, &field,
                       nullptr);
    for (int i = 1; i <= kDocuments; ++i) {
        const std::string id = std::to_string(i);
        sqlite3_bind_text(doc, 1, kCollection, -1, SQLITE_STATIC);
        // SQLITE_TRANSIENT makes SQLite copy the text, as id is a local of this loop; the
        // collection name is a constant and needs no copy.
        sqlite3_bind_text(doc, 2, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(doc);
        sqlite3_reset(doc);
        // Read before the field inserts, which change the last row id. It links the three fields
        // to their document.
        const sqlite3_int64 seq = sqlite3_last_insert_rowid(db);
        const std::string name = "player" + id;
        for (int f = 0; f < 3; ++f) {
            sqlite3_bind_int64(field, 1, seq);
            sqlite3_bind_text(field, 2,
                              f == 0   ? "ID"
                              : f == 1 ? "Name"
                                       : "Point",
                              -1, SQLITE_STATIC);
            // Points repeat after 100,000 documents, so each value from 0 to 99999 occurs twice:
            // documents 1 and 100001 both get 7919. The largest product, 200000 * 7919 =
            // 1,583,800,000, still fits an int.
            if (f == 1)
                sqlite3_bind_text(field, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(field, 3, f == 0 ? i : (i * 7919) % 100000);
            sqlite3_step(field);
            sqlite3_reset(field);
        }
    }
    // An open statement would make sqlite3_close refuse to close the connection.
    sqlite3_finalize(doc);
    sqlite3_finalize(field);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return store;
}

std::unique_ptr<services::CouchDocumentStore> FilledCouch(const char* url) {
    // Accepts an address with or without a closing slash. It must not be empty, since back() needs
    // a character.
    const std::string base = std::string(url) + (std::string(url).back() == '/' ? "" : "/");
    auto call = [&](std::string method, std::string path, std::string body = {}) {
        services::HttpClient::Request request{
            std::move(method), base + path, std::move(body), {}, {}, 64 * 1024};
        return services::CurlHttpClient::Exchange(request);
    };
    // Drops whatever an earlier run left, then creates the database anew. On a first run there is
    // nothing to delete, and the answer is ignored.
    call("DELETE", "bench_sheets");
    call("PUT", "bench_sheets");
    // Twenty posts: 1 to 10000, 10001 to 20000, and so on up to 200000. IDs and points follow the
    // same formulas as in FilledSqlite, so both stores hold the same data.
    for (int from = 1; from <= kDocuments; from += 10000) {
        nlohmann::json docs = nlohmann::json::array();
        for (int i = from; i < from + 10000; ++i)
            docs.push_back({{"_id", std::to_string(i)},
                            {"ID", i},
                            {"Name", "player" + std::to_string(i)},
                            {"Point", (i * 7919) % 100000}});
        call("POST", "bench_sheets/_bulk_docs", nlohmann::json{{"docs", docs}}.dump());
    }
    return std::make_unique<services::CouchDocumentStore>(services::CouchSettings{url, {}, {}},
                                                          nullptr);
}

// Reads every page; the first page's time is reported apart.
void ReadRanked(benchmark::State& state, services::DocumentStore& store) {
    double firstPage = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::promise<std::size_t> done;
        tenfold::RankTally tally({424242, "me", 5000});
        bool first = true;
        // The callback uses done, tally and first by reference; waiting for the last page below
        // keeps them alive. The promise is set on that page only, as a second set_value would
        // throw.
        store.ReadPages(kCollection, 1000, [&](services::DocumentPage page) {
            if (first) {
                firstPage +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                first = false;
            }
            std::vector<tenfold::UserData> users;
            for (const auto& d : page.documents)
                if (auto u = tenfold::UserData::FromStoredDocument(d)) users.push_back(*u);
            tally.Add(users);
            benchmark::DoNotOptimize(tally.Snapshot());
            if (page.last) done.set_value(tally.Finish().top.size() + tally.Removed().size());
        });
        benchmark::DoNotOptimize(done.get_future().get());
    }
    // firstPage is a sum over the iterations, and kAvgIterations divides it: 0.6 s over 3
    // iterations is reported as 0.2.
    state.counters["first_page_s"] =
        benchmark::Counter(firstPage, benchmark::Counter::kAvgIterations);
}

void Trim(benchmark::State& state, services::DocumentStore& store) {
    // Built outside the timed loop. The 199,990 documents are chosen by ID, not by points, which
    // leaves the ten with IDs 1 to 10.
    std::vector<std::string> ids;
    for (int i = 11; i <= kDocuments; ++i) ids.push_back(std::to_string(i));
    for (auto _ : state) {
        std::promise<bool> done;
        store.DeleteMany(kCollection, ids, [&](services::WriteResult r) { done.set_value(r.ok); });
        if (!done.get_future().get()) state.SkipWithError("the trim failed");
    }
}

void BM_SqliteReadRanked(benchmark::State& state) {
    // Static, so the filled store is reused if the function is called again; reading leaves the
    // data as it was.
    static auto store = FilledSqlite();
    ReadRanked(state, *store);
}
BENCHMARK(BM_SqliteReadRanked)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SqliteTrim(benchmark::State& state) {
    // Filled anew on each call, before timing starts, because the trim deletes nearly all of it.
    auto store = FilledSqlite();
    Trim(state, *store);
}
// A second iteration would find its documents already deleted and time something else.
BENCHMARK(BM_SqliteTrim)->Unit(benchmark::kMillisecond)->Iterations(1);

// The server's address: the one named, or the development server's, started once and stopped
// at exit; empty with the reason when there is none.
const std::string& CouchUrl(std::string* why) {
    static std::unique_ptr<support::LeaderboardServer> server;
    static std::string url, error;
    // The first outcome is remembered, whether address or error, so a failed start is not tried
    // again.
    if (url.empty() && error.empty()) {
        // A variable that is set but empty counts as not set.
        if (const char* named = std::getenv("TENFOLD_DOCUMENTS_URL"); named && *named) {
            url = named;
        } else {
            try {
                server = std::make_unique<support::LeaderboardServer>(/*rules=*/false);
                url = server->Url();
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
    }
    if (why) *why = error;
    return url;
}

void BM_CouchReadRanked(benchmark::State& state) {
    // CouchUrl's statics exist before this store does, so at exit the store is destroyed before
    // the server stops.
    static auto store = FilledCouch(CouchUrl(nullptr).c_str());
    ReadRanked(state, *store);
}

void BM_CouchTrim(benchmark::State& state) {
    auto store = FilledCouch(CouchUrl(nullptr).c_str());
    Trim(state, *store);
}

// Registered only when a server answers, so a machine without node reports a skip, not an error.
const bool kCouchBenchmarks = [] {
    // Runs during static initialization, so the benchmarks are registered before main starts them.
    std::string why;
    if (CouchUrl(&why).empty()) {
        std::fprintf(stderr, "bench_leaderboard_read: the CouchDB benchmarks are skipped: %s\n",
                     why.c_str());
        return false;
    }
    // One repetition: filling and trimming a server takes about a minute each time.
    benchmark::RegisterBenchmark("BM_CouchReadRanked", BM_CouchReadRanked)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2)
        ->Repetitions(1);
    benchmark::RegisterBenchmark("BM_CouchTrim", BM_CouchTrim)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(1);
    return true;
}();

}  // namespace
