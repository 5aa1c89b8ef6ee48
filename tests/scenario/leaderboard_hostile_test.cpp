// The board over stores other clients share: documents of wrong types or out of range are
// skipped, names are cleaned and cut to fit, and a read that fails says so and changes nothing.

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "services/desktop/document_store_couch.h"
#include "services/desktop/local_services.h"
#include "services/http_client.h"
#include "tests/scenario/leaderboard_support.h"
#include "tests/support/leaderboard_server.h"
#include "tests/support/scripted_http_server.h"

namespace tenfold::testing {
namespace {

// The three UTF-8 bytes of "…". Lengths in these tests are byte counts, so a cut name is its kept
// letters plus 3.
const std::string kEllipsis = "\xE2\x80\xA6";

// The length test comes first because `text.size() - tail.size()` is unsigned: for a text shorter
// than the tail it would wrap to a huge position, and `compare` would throw.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The server starts before the scenario that uses it.
struct WithServer {
    // As the first base of a fixture, this is built before the scenario and destroyed after it. A
    // plain member of the fixture would be built too late and be gone too early for the store that
    // talks to it.
    explicit WithServer(bool rules) : server(rules) {}
    support::LeaderboardServer server;
};

// A server nobody has given the rules: any client may write anything.
class LeaderboardHostile : protected WithServer, public LeaderboardScenario {
protected:
    // The lambda may use `server` through `this` although the fixture is still being built,
    // because `WithServer` stands first in the list of bases and is complete by then.
    LeaderboardHostile()
        : WithServer(false),
          LeaderboardScenario(
              [this](services::MainThreadPoster post, const std::filesystem::path&) {
                  return std::make_unique<services::CouchDocumentStore>(
                      services::CouchSettings{server.Url(), {}, {}}, post);
              }) {}

    // Documents as raw JSON text, the way another client sends them.
    void PostRaw(const std::string& docs) {
        // `docs` is the inside of a JSON array: objects parted by commas, without the brackets. It
        // goes out as text, not through a JSON library, so a lone surrogate or an oversized number
        // arrives just as the test spelled it.
        services::HttpClient::Request request;
        request.method = "PUT";
        request.url = server.Url() + "userdata_sheets";
        // The status is ignored on purpose: whether the database is new or was there before, the
        // documents can follow.
        services::CurlHttpClient::Exchange(request);  // 412 when it is there already
        request.method = "POST";
        request.url = server.Url() + "userdata_sheets/_bulk_docs";
        request.body = R"({"docs": [)";
        request.body += docs;
        request.body += "]}";
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_EQ(services::CurlHttpClient::Exchange(request).status, 201);
    }
};

// Ten documents go in and three come through: 10, 11 and 13. With the player's 150 the order is
// 300, 200, 150, 50, so the first three fill the podium and the last is the only row, at rank 4.
TEST_F(LeaderboardHostile, WrongTypesAndRangesAreSkippedAndNamesCleaned) {
    PostRaw(R"({"_id": "5", "ID": 5, "Name": "minus", "Point": -5},
               {"_id": "6", "ID": 6, "Name": "fraction", "Point": 2.5},
               {"_id": "7", "ID": "7", "Name": "text id", "Point": 10},
               {"_id": "8", "ID": 9, "Name": "someone else's id", "Point": 10},
               {"_id": "9", "ID": 9, "Name": ["a", "list"], "Point": 20},
               {"_id": "14", "ID": 14, "Name": "past 64 bits", "Point": 18446744073709551611},
               {"_id": "10", "ID": 10, "Name": "bell\u0007 o\nn\u0085", "Point": 300},
               {"_id": "11", "ID": 11, "Name": ")" +
            std::string(200, 'W') + R"(", "Point": 200},
               {"_id": "12", "ID": 12, "Point": 100},
               {"_id": "13", "ID": 13, "Name": "lone \udc80 half", "Point": 50})");
    EnterAs(99, "me", 150);
    OpenLeaderboard();
    // The bell, the line break and U+0085 vanish without leaving a space; the one space that was
    // really in the name stays.
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "bell on");
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Score"), "300");
    const std::string cut = Text(kPopup + "/Podium/Top2/Name");
    EXPECT_TRUE(EndsWith(cut, kEllipsis)) << cut;
    // What stands before the ellipsis must be an unbroken run from the name's start: only its end
    // is cut away.
    EXPECT_EQ(cut.substr(0, cut.size() - kEllipsis.size()),
              std::string(cut.size() - kEllipsis.size(), 'W'));
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "me");
    // A document without a name is skipped like the others, not listed as a blank.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"4 lone \xEF\xBF\xBD half 50"}));
    // The seven are minus, fraction, text id, someone else's id, the list, the number past the
    // range and the one without a name.
    EXPECT_TRUE(h.Log().Contains("7 documents are not records and were skipped"));
    // Skipped documents are left alone; the player's own is written.
    StepUntil([&] { return Stored().size() == 11; });
}

// Records without a name are never listed, written or deleted: twelve of them above the player
// leave the podium to the named entries and stay stored.
TEST_F(LeaderboardHostile, DocumentsWithoutANameAreNeitherListedNorTrimmed) {
    // The nameless twelve hold 99 down to 88 points, all above Ann's 60 and the player's 5, so any
    // one let through would take a podium place.
    std::string docs;
    for (int i = 1; i <= 12; ++i) {
        // The comma goes before every document but the first, since JSON allows none at the end.
        if (i > 1) docs += ",";
        docs += nlohmann::json{{"_id", std::to_string(i)}, {"ID", i}, {"Point", 100 - i}}.dump();
    }
    // An empty name counts as no name: with 500 points this one would otherwise lead the board. It
    // is the thirteenth skipped document.
    docs += R"(, {"_id": "20", "ID": 20, "Name": "", "Point": 500})";
    docs += R"(, {"_id": "21", "ID": 21, "Name": "Ann", "Point": 60})";
    PostRaw(docs);
    EnterAs(99, "me", 5);
    OpenLeaderboard();
    // Twelve nameless, the empty name and Ann make 14 documents; the player's own is the
    // fifteenth. A lower count would mean that something had been deleted.
    StepUntil([&] { return Stored().size() == 15; });  // the player's own is written
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "Ann");
    EXPECT_EQ(Text(kPopup + "/Podium/Top2/Name"), "me");
    // Only two entries are left to list, so the third place keeps its dash and no rows follow.
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "-");
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(h.Log().Contains("13 documents are not records and were skipped"));
    EXPECT_EQ(Stored().size(), 15u);
}

// With 150 points the player stands fourth, behind 300, 200 and 180, and so is the first row below
// the podium. The same name is thus checked in a row, in the player's own rank line and, after the
// score rises to 999, on the podium.
TEST_F(LeaderboardHostile, LongNamesAreCutToFitEveryLabel) {
    const std::string longest(32, 'M');
    EnterAs(99, longest, 150);
    Seed({{1, "Ann", 300}, {2, "Bo", 200}, {3, "Cy", 180}});
    OpenLeaderboard();
    const std::string row = Rows().at(0);
    // A row reads as rank, name and score with spaces between, so the ellipsis has to come right
    // before " 150".
    EXPECT_TRUE(EndsWith(row, kEllipsis + " 150")) << row;
    const std::string own = Text(kPopup + "/CurrentUserRank/HaveRank/Name");
    EXPECT_TRUE(EndsWith(own, kEllipsis)) << own;
    // Counted in bytes with the ellipsis's three, so at least four of the 32 letters must have
    // gone.
    EXPECT_LT(own.size(), longest.size());
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "Ann");  // short names stay whole
    // On the podium too, once the player is there.
    EnterAs(99, longest, 999);
    OpenLeaderboard();
    EXPECT_TRUE(EndsWith(Text(kPopup + "/Podium/Top1/Name"), kEllipsis));
}

// A podium name shrinks to its label's smallest size before it is cut: one that fits at that
// size stays whole, wherever the player stands; only one too long even then ends in "…".
TEST_F(LeaderboardHostile, PodiumNamesShrinkBeforeTheyAreCut) {
    // 999 puts the player first and pushes the others down one: Ann second, Wilhelmina third, and
    // the 32 letters to rank 4, where they show in a row.
    EnterAs(99, "MeMyself", 999);
    Seed({{1, "Ann", 300}, {2, "Wilhelmina", 200}, {3, std::string(32, 'W'), 180}});
    OpenLeaderboard();
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "MeMyself");
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "Wilhelmina");
    EXPECT_EQ(Text(kPopup + "/CurrentUserRank/HaveRank/Name"), "MeMyself");
    EXPECT_TRUE(EndsWith(Rows().at(0), kEllipsis + " 180")) << Rows().at(0);
    for (const char* label : {"/Podium/Top1/Name", "/Podium/Top1/Score"}) {
        const auto& text = *h.Get(kPopup + label).GetComponent<engine::Text>();
        // Shrinking needs both: a smallest size that is set, and one below the normal size, or
        // there would be no room to shrink.
        EXPECT_GT(text.minFontSize, 0) << label << ": declares its smallest size";
        EXPECT_LT(text.minFontSize, text.fontSize) << label;
    }
}

// A read that fails shows the message and leaves the store as it was.
class LeaderboardFailedRead : public LeaderboardScenario {
protected:
    using LeaderboardScenario::LeaderboardScenario;
    // The player has a name and 42 points, so there is a record that could be written. After a
    // failed read none may be: the board can't know what the store already holds.
    void ExpectFailureShown() {
        EnterAs(5, "solo", 42);
        OpenLeaderboard();
        StepUntil([this] { return Shown(kPopup + "/LoadError"); });
        EXPECT_FALSE(Shown(kPopup + "/Loading"));
        EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "-");
        EXPECT_FALSE(Shown(kPopup + "/CurrentUserRank/HaveRank"));
        // Gives a write or delete started by mistake time to fail and reach the log before the log
        // is searched for it.
        h.StepSeconds(0.5);
        EXPECT_TRUE(h.Log().Contains("Leaderboard read failed"));
        EXPECT_FALSE(h.Log().Contains("write failed"));
        EXPECT_FALSE(h.Log().Contains("delete failed"));
    }
};

// The store is a working one pointed at a server that the test itself takes down.
class LeaderboardServerDown : protected WithServer, public LeaderboardFailedRead {
protected:
    LeaderboardServerDown()
        : WithServer(true),
          LeaderboardFailedRead(
              [this](services::MainThreadPoster post, const std::filesystem::path&) {
                  return std::make_unique<services::CouchDocumentStore>(
                      services::CouchSettings{server.Url(), {}, {}}, post);
              }) {}
};

TEST_F(LeaderboardServerDown, TheBoardCouldNotBeLoaded) {
    // Stopped before the board is opened, so the read meets a refused connection, not an HTTP
    // error status.
    server.Stop();
    ExpectFailureShown();
    EXPECT_TRUE(h.Log().Contains("Leaderboard read failed: GET failed: connection refused"));
}

// A server of the test's scripting, started before the scenario.
struct WithScriptedServer {
    explicit WithScriptedServer(support::ScriptedHttpServer::Handler handler)
        : server(std::move(handler)) {}
    // A store that speaks to the scripted server as it would to a real one, so the replies pass
    // through its own parsing.
    std::unique_ptr<services::DocumentStore> CouchStore(services::MainThreadPoster post) {
        return std::make_unique<services::CouchDocumentStore>(
            services::CouchSettings{server.Url(), {}, {}}, std::move(post));
    }
    support::ScriptedHttpServer server;
};

// One row in the form CouchDB lists documents with their contents. The id appears as text in `id`,
// `key` and `_id` and as a number in `ID`; they must agree or the document would be skipped.
// `ListingRow(6, 300)` is player "p6" with 300 points.
std::string ListingRow(int id, std::int64_t point) {
    const std::string key = std::to_string(id);
    std::string name = "p";
    name += key;
    return nlohmann::json{{"id", key},
                          {"key", key},
                          {"value", {{"rev", "1-a"}}},
                          {"doc", {{"_id", key}, {"ID", id}, {"Name", name}, {"Point", point}}}}
        .dump();
}

// A full page of the same thousand documents, whatever page is asked for.
support::ScriptedHttpServer::Reply SamePageAlways(const support::ScriptedHttpServer::Request&) {
    // Built on the first request and kept, so each later one gets the identical text. The language
    // makes this first setup safe even if requests come on several threads.
    static const std::string page = [] {
        std::string rows;
        for (int i = 1; i <= 1000; ++i) {
            if (i > 1) rows += ',';
            rows += ListingRow(i, i);
        }
        return R"({"total_rows": 1000, "offset": 0, "rows": [)" + rows + "]}";
    }();
    return {200, page};
}

// Every page repeats the keys of the one before, so a reader that waits for a short or empty last
// page would never finish.
class LeaderboardEndlessListing : protected WithScriptedServer, public LeaderboardFailedRead {
protected:
    LeaderboardEndlessListing()
        : WithScriptedServer(SamePageAlways),
          LeaderboardFailedRead([this](services::MainThreadPoster post,
                                       const std::filesystem::path&) { return CouchStore(post); }) {
    }
};

TEST_F(LeaderboardEndlessListing, TheBoardCouldNotBeLoaded) {
    ExpectFailureShown();
    EXPECT_TRUE(h.Log().Contains("does not move on"));
    // The bound shows that the read gave up on noticing the repeat, not after a long run of pages.
    EXPECT_LE(server.Requests().size(), 3u);
}

// Rows of documents that are gone or lack their members, among real ones.
support::ScriptedHttpServer::Reply OddRows(const support::ScriptedHttpServer::Request& r) {
    // Only rows 6 and 7 are whole. The rows with 900 and 800 points lack a proper id and would
    // lead the podium if let through; the others have no document or are not even objects.
    if (r.method == "GET" && r.target.find("_all_docs") != std::string::npos)
        return {200, R"({"rows": [{"key": "1", "error": "not_found"},
                                  {"id": "2", "key": "2", "value": {"rev": "2-a", "deleted": true},
                                   "doc": null},
                                  {"key": "3", "doc": {"ID": 3, "Name": "no id", "Point": 900}},
                                  {"id": "4", "key": "4", "value": {"rev": "1-a"}},
                                  {"id": 5, "doc": {"ID": 5, "Name": "number id", "Point": 800}},
                                  null, "row", )" +
                         ListingRow(6, 300) + "," + ListingRow(7, 200) + "]}"};
    // Any other read finds nothing, as if the player had never been stored.
    if (r.method == "GET") return {404, R"({"error": "not_found", "reason": "missing"})"};
    // Everything that is not a GET is answered as a successful write, so saving the player's
    // record raises no error.
    return {201, R"({"ok": true, "id": "99", "rev": "1-b"})"};
}

class LeaderboardOddRows : protected WithScriptedServer, public LeaderboardScenario {
protected:
    LeaderboardOddRows()
        : WithScriptedServer(OddRows),
          LeaderboardScenario([this](services::MainThreadPoster post,
                                     const std::filesystem::path&) { return CouchStore(post); }) {}
};

// Broken rows are dropped one by one without failing the read. What remains is 300, 250 and 200,
// which just fills the podium and leaves no rows.
TEST_F(LeaderboardOddRows, RowsWithoutADocumentAreLeftOut) {
    EnterAs(99, "me", 250);
    OpenLeaderboard();
    EXPECT_FALSE(Shown(kPopup + "/LoadError"));
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "p6");
    EXPECT_EQ(Text(kPopup + "/Podium/Top2/Name"), "me");
    EXPECT_EQ(Text(kPopup + "/Podium/Top3/Name"), "p7");
    EXPECT_TRUE(Rows().empty());
}

class LeaderboardDamaged : public LeaderboardFailedRead {
protected:
    LeaderboardDamaged()
        : LeaderboardFailedRead(
              MakeStore([](services::MainThreadPoster post, const std::filesystem::path& dir) {
                  // The bytes lack SQLite's file header, so it can't be opened as a database. The
                  // stream is a temporary and closes at the end of this statement, so the file is
                  // complete before the store is made.
                  std::ofstream(dir / "docs.sqlite") << std::string(4096, 'x');
                  return std::make_unique<services::SqliteDocumentStore>(dir / "docs.sqlite", post);
              })) {}
};

TEST_F(LeaderboardDamaged, TheBoardCouldNotBeLoadedAndTheFileIsUntouched) {
    ExpectFailureShown();
    std::ifstream in(h.DataDir() / "docs.sqlite", std::ios::binary);
    // Compares the whole file, so a store that replaced or repaired the damaged file would be
    // caught.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, 'x'));
}

// services.json naming something that is not a web address.
class LeaderboardMisconfigured : public LeaderboardFailedRead {
protected:
    LeaderboardMisconfigured()
        : LeaderboardFailedRead(
              MakeStore([](services::MainThreadPoster post, const std::filesystem::path& dir) {
                  // Written and closed before the services are built on the same folder, so they
                  // find it there.
                  std::ofstream(dir / "services.json") << R"({"documents": "ftp://127.0.0.1/"})";
                  auto services = std::make_unique<services::LocalServices>(
                      services::LocalServicesSettings{true, dir, 0}, post);
                  services->GetDocuments();
                  // `Forward` is declared further down, which works because a constructor's
                  // initialisers see the whole class.
                  return std::unique_ptr<services::DocumentStore>(new Forward(std::move(services)));
              })) {}
    // The local services' own choice of store, handed to the scenario.
    class Forward final : public services::DocumentStore {
    public:
        // Takes over the services, so they live as long as the store the scenario holds.
        explicit Forward(std::unique_ptr<services::LocalServices> s) : _s(std::move(s)) {}
        // Like the methods below, it passes the call on unchanged and moves the callback along, so
        // the answer goes straight from the chosen store to the caller.
        void Query(const std::string& c, services::DocumentQuery q, ReadDone d) override {
            _s->GetDocuments().Query(c, std::move(q), std::move(d));
        }
        void Get(const std::string& c, const std::string& id, ReadDone d) override {
            _s->GetDocuments().Get(c, id, std::move(d));
        }
        void Set(const std::string& c, services::Document doc, WriteDone d) override {
            _s->GetDocuments().Set(c, std::move(doc), std::move(d));
        }
        void Delete(const std::string& c, const std::string& id, WriteDone d) override {
            _s->GetDocuments().Delete(c, id, std::move(d));
        }
        void ReadPages(const std::string& c, std::size_t n, PageDone d) override {
            _s->GetDocuments().ReadPages(c, n, std::move(d));
        }

    private:
        std::unique_ptr<services::LocalServices> _s;
    };
};

TEST_F(LeaderboardMisconfigured, TheBoardCouldNotBeLoaded) {
    ExpectFailureShown();
    EXPECT_TRUE(h.Log().Contains("not an http or https URL"));
    // A bad address must show as a failure: no local database may be started in its place.
    EXPECT_FALSE(std::filesystem::exists(h.DataDir() / "documents.sqlite"));
}

}  // namespace
}  // namespace tenfold::testing
