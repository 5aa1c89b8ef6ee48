// The embedded document database the leaderboard reads and writes.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <future>
#include <string>

#include "online/user_data.h"
#include "services/desktop/document_store_sqlite.h"
#include "tests/support/harness.h"

namespace tenfold {
namespace {

// Exercises the SQLite document store through the calls a leaderboard needs: writing players,
// querying them in order, reading by id or by page, and deleting. Players travel as UserData,
// turned into documents on the way in and back again for comparison. The fixture's helpers block
// until the store's callback has answered, so a test reads as a plain sequence of steps. Tests
// outside the fixture check UserData's own conversions and a database file built by hand with raw
// SQL.
class LeaderboardStore : public ::testing::Test {
protected:
    LeaderboardStore() : store(h.DataDir() / "documents.sqlite", {}) {}

    // The callback fills a promise on this stack frame, and get() holds the frame open until it
    // has run. This works whether the store answers on this thread or on another, provided the
    // callback runs exactly once: a second set_value would throw, and none at all would leave the
    // test waiting.
    services::DocumentsResult Query(services::DocumentQuery query = {}) {
        std::promise<services::DocumentsResult> done;
        store.Query("UserData_Sheets", query,
                    [&](services::DocumentsResult r) { done.set_value(r); });
        return done.get_future().get();
    }
    // Waiting for the answer here also fixes the order of the writes, which the tests on stored
    // order depend on.
    services::WriteResult Set(const UserData& user) {
        std::promise<services::WriteResult> done;
        store.Set("UserData_Sheets", user.ToDocument(),
                  [&](services::WriteResult r) { done.set_value(r); });
        return done.get_future().get();
    }
    std::vector<UserData> Users(const services::DocumentsResult& result) {
        std::vector<UserData> users;
        for (const auto& d : result.documents) users.push_back(UserData::FromDocument(d));
        return users;
    }

    // Must stay declared before the store: members are built in declaration order, and the store's
    // path comes from h.DataDir(). Destruction runs the other way, so the store is gone before the
    // harness.
    support::Harness h;
    services::SqliteDocumentStore store;
};

TEST_F(LeaderboardStore, OrderedQueryKeepsStoredOrderForTiesAndHonoursTheLimit) {
    const std::vector<UserData> users = {
        {1, "alpha", 50}, {2, "bravo", 70}, {3, "charlie", 50}, {4, "delta", 90}, {5, "echo", 10}};
    for (const auto& u : users) ASSERT_TRUE(Set(u).ok);
    EXPECT_EQ(Users(Query()), users);  // no order: stored order
    // Descending by Point with a limit of 3 gives delta 90, bravo 70, then one of the two players
    // at 50. Alpha was stored before charlie, so alpha takes the last place.
    const auto top = Users(Query({"Point", true, 3}));
    EXPECT_EQ(top, (std::vector<UserData>{users[3], users[1], users[0]}));
    // Rewriting a document keeps its place and drops nothing but its old values.
    ASSERT_TRUE(Set({1, "alpha", 95}).ok);
    // Alpha's new 95 passes delta's 90, and the limit of 2 now leaves bravo out.
    EXPECT_EQ(Users(Query({"Point", true, 2})),
              (std::vector<UserData>{{1, "alpha", 95}, users[3]}));
    // Still five: writing id 1 again replaced its document instead of adding a sixth.
    EXPECT_EQ(Query().documents.size(), 5u);
}

TEST_F(LeaderboardStore, NamesWithSqlMetacharactersAreStoredVerbatim) {
    // Quotes that would end an SQL literal, LIKE wildcards, a ?1 placeholder, a backslash and
    // multi-byte UTF-8: text that would change or break a statement if it were pasted into one.
    const std::string names[] = {"Bo'); DROP TABLE documents;--", "\"quoted\" % _ ?1 \\",
                                 "O'Brien; DELETE FROM fields", "名前とÉmoji😀"};
    std::uint64_t id = 10;
    for (const auto& name : names) {
        // Ids run from 10 to 13 in the order of the names, so the unordered query below can be
        // compared with names by index.
        ASSERT_TRUE(Set({id, name, id}).ok) << name;
        ++id;
    }
    const auto users = Users(Query());
    ASSERT_EQ(users.size(), 4u);
    for (std::size_t i = 0; i < users.size(); ++i) EXPECT_EQ(users[i].Name, names[i]);
    std::promise<services::DocumentsResult> got;
    // A document's id is the decimal text of the player's ID. Counting from 10, "11" is the second
    // name.
    store.Get("UserData_Sheets", "11", [&](services::DocumentsResult r) { got.set_value(r); });
    const auto one = got.get_future().get();
    ASSERT_EQ(one.documents.size(), 1u);
    EXPECT_EQ(UserData::FromDocument(one.documents[0]).Name, names[1]);
}

TEST_F(LeaderboardStore, RefusesNamesTooLongOrWithControlCharacters) {
    struct Case {
        std::string name;
        bool accepted;
    };
    // The limit of 32 counts characters, not bytes: the row of é takes two bytes for each letter,
    // well over 32 bytes, and is still accepted. The name holding a NUL needs its length of 8
    // spelled out, or the string would end after "nul". \xC2\x85 is the control character U+0085
    // in UTF-8, and the byte \xFF never occurs in valid UTF-8.
    const Case cases[] = {{std::string(32, 'a'), true},
                          {std::string(33, 'a'), false},
                          {std::string(32, 'a') + "\xC3\xA9", false},
                          {"ééééééééééééééééééééééééééééééé", true},
                          {"line\nbreak", false},
                          {"tab\tname", false},
                          {std::string("nul\0byte", 8), false},
                          {"del\x7F", false},
                          {"c1\xC2\x85", false},
                          {"bad\xFFutf8", false}};
    std::uint64_t id = 1;
    // Every case gets an id of its own, so no write can replace the document of an earlier case
    // and upset the count below.
    for (const auto& c : cases)
        EXPECT_EQ(Set({id++, c.name, 1}).ok, c.accepted) << testing::PrintToString(c.name);
    const auto stored = Users(Query());
    EXPECT_EQ(stored.size(), 2u);
}

TEST_F(LeaderboardStore, AnUnopenableFileFailsEveryOperation) {
    // A directory standing at the database's path makes it impossible to open as a file.
    // Constructing the store still succeeds; the failure shows in the result of each operation.
    std::filesystem::create_directories(h.DataDir() / "folder.sqlite");
    services::SqliteDocumentStore broken(h.DataDir() / "folder.sqlite", {});
    std::promise<services::DocumentsResult> read;
    broken.Query("UserData_Sheets", {}, [&](services::DocumentsResult r) { read.set_value(r); });
    EXPECT_FALSE(read.get_future().get().ok);
    std::promise<services::WriteResult> write;
    broken.Set("UserData_Sheets", UserData{1, "alpha", 1}.ToDocument(),
               [&](services::WriteResult r) { write.set_value(r); });
    EXPECT_FALSE(write.get_future().get().ok);
}

TEST_F(LeaderboardStore, PagesCoverTheCollectionAndDeleteManyRemovesTheRest) {
    // The missing name of player 2 has to come back as missing, not as an empty string.
    const std::vector<UserData> users = {
        {1, "a", 5}, {2, std::nullopt, 9}, {3, "c", 1}, {4, "d", 7}, {5, "e", 2}};
    for (const auto& u : users) ASSERT_TRUE(Set(u).ok);
    std::promise<void> done;
    std::vector<std::size_t> sizes;
    std::vector<UserData> read;
    // The callback runs once per page. The vectors it fills are read only after the last page has
    // set the promise, so the two sides never touch them at the same time.
    store.ReadPages("UserData_Sheets", 2, [&](services::DocumentPage page) {
        ASSERT_TRUE(page.ok) << page.error;
        sizes.push_back(page.documents.size());
        for (const auto& d : page.documents) read.push_back(UserData::FromDocument(d));
        if (page.last) done.set_value();
    });
    done.get_future().wait();
    // Five documents in pages of two: the short final page itself carries the last flag, with no
    // empty page after it.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{2, 2, 1}));
    EXPECT_EQ(read, users);
    std::promise<services::WriteResult> deleted;
    // An id that isn't stored does not make the delete fail.
    store.DeleteMany("UserData_Sheets", {"2", "4", "5", "missing"},
                     [&](services::WriteResult r) { deleted.set_value(r); });
    EXPECT_TRUE(deleted.get_future().get().ok);
    EXPECT_EQ(Users(Query()), (std::vector<UserData>{users[0], users[2]}));
}

TEST(LeaderboardUserData, PathAndPlaceholder) {
    EXPECT_EQ(UserData(1700000000123, "n", 5).DocumentPath(), "UserData_Sheets/1700000000123");
    // The placeholder is ID 0, Point 0 and the four-letter text "null" together; an absent name or
    // a Point of 1 is enough to rule it out.
    EXPECT_TRUE(CheckDefautInit(UserData(0, "null", 0)));
    EXPECT_FALSE(CheckDefautInit(UserData(0, std::nullopt, 0)));
    EXPECT_FALSE(CheckDefautInit(UserData(0, "null", 1)));
    // The largest unsigned 64-bit values, 18446744073709551615 and one less, lie beyond the signed
    // range and must survive the round trip unchanged.
    const UserData big(~std::uint64_t{0}, "max", ~std::uint64_t{0} - 1);
    EXPECT_EQ(UserData::FromDocument(big.ToDocument()), big);
}

}  // namespace
}  // namespace tenfold

namespace tenfold {
namespace {

// A trim deletes what it read: a best written after the read survives a trim that read it lower.
TEST_F(LeaderboardStore, AStaleTrimKeepsTheNewerBestWrittenSinceItsRead) {
    for (const UserData& u : {UserData{1, "a", 50}, UserData{2, "b", 5}, UserData{3, "c", 4}})
        ASSERT_TRUE(Set(u).ok);
    std::vector<services::DocumentRevision> read;
    for (const auto& d : Query().documents) {
        EXPECT_FALSE(d.revision.empty()) << d.id;
        if (d.id != "1") read.push_back({d.id, d.revision});
    }
    // This write gives document 2 a new revision, so the pair held in read no longer matches it,
    // while the pair for document 3 still does.
    ASSERT_TRUE(Set({2, "b", 900}).ok);  // the player's newer best, after the trim's read
    std::promise<services::WriteResult> deleted;
    store.DeleteRead("UserData_Sheets", read,
                     [&](services::WriteResult r) { deleted.set_value(r); });
    const auto result = deleted.get_future().get();
    // A stale revision counts as a conflict, not as a failure: document 3 goes, document 2 stays
    // with its 900, and the call still reports ok.
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.conflicts, 1u);
    EXPECT_EQ(Users(Query()), (std::vector<UserData>{{1, "a", 50}, {2, "b", 900}}));
}

// A file written before revisions were counted opens with every document at its first.
TEST(LeaderboardStoreFile, AFileWithoutRevisionsOpensAndTrims) {
    support::Harness h;
    const auto file = h.DataDir() / "documents.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    // These tables have no revision column. The field rows name doc 1 because AUTOINCREMENT gives
    // the first document seq 1.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE documents (seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                           " collection TEXT NOT NULL, id TEXT NOT NULL, UNIQUE (collection, id));"
                           "CREATE TABLE fields (doc INTEGER NOT NULL, name TEXT NOT NULL, value,"
                           " PRIMARY KEY (doc, name));"
                           "INSERT INTO documents (collection, id) VALUES ('UserData_Sheets', '7');"
                           "INSERT INTO fields VALUES (1, 'ID', 7), (1, 'Name', 'old'),"
                           " (1, 'Point', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the store opens the same file, so this connection can't hold a lock on it.
    sqlite3_close(db);
    services::SqliteDocumentStore store(file, {});
    std::promise<services::DocumentsResult> read;
    store.Query("UserData_Sheets", {}, [&](services::DocumentsResult r) { read.set_value(r); });
    const auto found = read.get_future().get();
    ASSERT_TRUE(found.ok) << found.error;
    ASSERT_EQ(found.documents.size(), 1u);
    EXPECT_EQ(found.documents[0].revision, "1");
    std::promise<services::WriteResult> deleted;
    // The revision passed is the one just read, so the delete meets no conflict.
    store.DeleteRead("UserData_Sheets", {{"7", "1"}},
                     [&](services::WriteResult r) { deleted.set_value(r); });
    const auto result = deleted.get_future().get();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.conflicts, 0u);
}

}  // namespace
}  // namespace tenfold
