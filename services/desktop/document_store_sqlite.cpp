#include "services/desktop/document_store_sqlite.h"

#include <sqlite3.h>

#include <memory>
#include <string>
#include <utility>

namespace services {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS documents ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " collection TEXT NOT NULL, id TEXT NOT NULL, revision INTEGER NOT NULL DEFAULT 1,"
    " UNIQUE (collection, id));"
    "CREATE TABLE IF NOT EXISTS fields ("
    " doc INTEGER NOT NULL, name TEXT NOT NULL, value, PRIMARY KEY (doc, name));";

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) _stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return _stmt != nullptr; }
    std::string Error() const { return sqlite3_errmsg(_db); }
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(_stmt, index, value);
        return *this;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return sqlite3_step(_stmt); }
    void Reset() {
        sqlite3_reset(_stmt);
        sqlite3_clear_bindings(_stmt);
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_stmt, column); }
    std::string Text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
    }
    int Type(int column) const { return sqlite3_column_type(_stmt, column); }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Runs fixed SQL without parameters.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "SQLite error";
    sqlite3_free(message);
    return false;
}

// Gives up the open transaction; the write fails with `message`.
WriteResult RollBack(sqlite3* db, std::string message) {
    std::string ignored;
    Exec(db, "ROLLBACK", ignored);
    return {false, std::move(message)};
}

}  // namespace

SqliteDocumentStore::SqliteDocumentStore(std::filesystem::path file, MainThreadPoster post,
                                         DocumentLimits limits)
    : _file(std::move(file)), _post(std::move(post)), _limits(limits) {}

SqliteDocumentStore::~SqliteDocumentStore() {
    _worker.Stop();
    if (_db) sqlite3_close(_db);
}

void SqliteDocumentStore::WaitIdle() {
    _worker.WaitIdle();
}

void SqliteDocumentStore::Finish(std::function<void()> completion) {
    if (_post)
        _post(std::move(completion));
    else
        completion();
}

void SqliteDocumentStore::Query(const std::string& collection, DocumentQuery query, ReadDone done) {
    _worker.Enqueue([this, collection, query = std::move(query), done = std::move(done)]() mutable {
        auto result = DoQuery(collection, query);
        if (done) Finish([done = std::move(done), r = std::move(result)]() mutable { done(r); });
    });
}

void SqliteDocumentStore::Get(const std::string& collection, const std::string& id, ReadDone done) {
    _worker.Enqueue([this, collection, id, done = std::move(done)]() mutable {
        auto result = DoGet(collection, id);
        if (done) Finish([done = std::move(done), r = std::move(result)]() mutable { done(r); });
    });
}

void SqliteDocumentStore::Set(const std::string& collection, Document document, WriteDone done) {
    _worker.Enqueue(
        [this, collection, document = std::move(document), done = std::move(done)]() mutable {
            auto result = DoSet(collection, document);
            if (done) Finish([done = std::move(done), r = std::move(result)] { done(r); });
        });
}

void SqliteDocumentStore::Delete(const std::string& collection, const std::string& id,
                                 WriteDone done) {
    _worker.Enqueue([this, collection, id, done = std::move(done)]() mutable {
        auto result = DoDelete(collection, id);
        if (done) Finish([done = std::move(done), r = std::move(result)] { done(r); });
    });
}

void SqliteDocumentStore::ReadPages(const std::string& collection, std::size_t pageSize,
                                    PageDone onPage) {
    _worker.Enqueue([this, collection, pageSize, onPage = std::move(onPage)] {
        DoReadPages(collection, pageSize, onPage);
    });
}

void SqliteDocumentStore::DeleteRead(const std::string& collection,
                                     std::vector<DocumentRevision> read, WriteDone done) {
    _worker.Enqueue([this, collection, read = std::move(read), done = std::move(done)]() mutable {
        auto result =
            _worker.Stopping() ? WriteResult{false, "closing"} : DoDeleteRead(collection, read);
        if (done) Finish([done = std::move(done), r = std::move(result)] { done(r); });
    });
}

void SqliteDocumentStore::DeleteMany(const std::string& collection, std::vector<std::string> ids,
                                     WriteDone done) {
    _worker.Enqueue([this, collection, ids = std::move(ids), done = std::move(done)]() mutable {
        // At the exit the trim waits for the next visit.
        auto result =
            _worker.Stopping() ? WriteResult{false, "closing"} : DoDeleteMany(collection, ids);
        if (done) Finish([done = std::move(done), r = std::move(result)] { done(r); });
    });
}

std::string SqliteDocumentStore::Open() {
    if (_db) return {};
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    if (sqlite3_open_v2(_file.string().c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string error = _db ? sqlite3_errmsg(_db) : "cannot open the database";
        sqlite3_close(_db);
        _db = nullptr;
        return error;
    }
    std::string error;
    if (!Exec(_db, kSchema, error)) {
        sqlite3_close(_db);
        _db = nullptr;
        return error;
    }
    // A file from before revisions were counted gets its column; every document starts at 1.
    Statement columns(_db, "SELECT 1 FROM pragma_table_info('documents') WHERE name = 'revision'");
    if (columns.Ok() && columns.Step() == SQLITE_DONE &&
        !Exec(_db, "ALTER TABLE documents ADD COLUMN revision INTEGER NOT NULL DEFAULT 1", error)) {
        sqlite3_close(_db);
        _db = nullptr;
        return error;
    }
    return {};
}

std::string SqliteDocumentStore::CheckKey(const std::string& key) const {
    return CheckDocumentKey(key, _limits);
}

bool SqliteDocumentStore::ReadFields(std::int64_t seq, Document& document, std::string& error) {
    Statement fields(_db, "SELECT name, value FROM fields WHERE doc = ?1 ORDER BY name");
    if (!fields.Ok()) {
        error = fields.Error();
        return false;
    }
    fields.Bind(1, seq);
    int rc;
    while ((rc = fields.Step()) == SQLITE_ROW) {
        if (fields.Type(1) == SQLITE_INTEGER)
            document.fields[fields.Text(0)] = fields.Int(1);
        else
            document.fields[fields.Text(0)] = fields.Text(1);
    }
    if (rc != SQLITE_DONE) error = fields.Error();
    return rc == SQLITE_DONE;
}

DocumentsResult SqliteDocumentStore::DoQuery(const std::string& collection,
                                             const DocumentQuery& query) {
    DocumentsResult result;
    if (auto e = CheckKey(collection); !e.empty()) return {false, e, {}};
    if (!query.orderBy.empty())
        if (auto e = CheckKey(query.orderBy); !e.empty()) return {false, e, {}};
    if (auto e = Open(); !e.empty()) return {false, e, {}};
    // The direction is one of two fixed texts; the field name is bound like every value.
    const char* sql =
        query.orderBy.empty()
            ? "SELECT seq, id, revision FROM documents WHERE collection = ?1 ORDER BY seq LIMIT ?3"
        : query.descending ? "SELECT d.seq, d.id, d.revision FROM documents d LEFT JOIN fields f"
                             " ON f.doc = d.seq AND f.name = ?2 WHERE d.collection = ?1"
                             " ORDER BY f.value IS NULL, f.value DESC, d.seq LIMIT ?3"
                           : "SELECT d.seq, d.id, d.revision FROM documents d LEFT JOIN fields f"
                             " ON f.doc = d.seq AND f.name = ?2 WHERE d.collection = ?1"
                             " ORDER BY f.value IS NULL, f.value ASC, d.seq LIMIT ?3";
    Statement select(_db, sql);
    if (!select.Ok()) return {false, select.Error(), {}};
    select.Bind(1, collection);
    if (!query.orderBy.empty()) select.Bind(2, query.orderBy);
    select.Bind(3, query.limit == 0 ? std::int64_t{-1} : static_cast<std::int64_t>(query.limit));
    std::vector<std::pair<std::int64_t, Document>> found;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW)
        found.emplace_back(select.Int(0),
                           Document{select.Text(1), {}, {}, std::to_string(select.Int(2))});
    if (rc != SQLITE_DONE) return {false, select.Error(), {}};
    for (auto& [seq, document] : found) {
        std::string error;
        if (!ReadFields(seq, document, error)) return {false, error, {}};
        result.documents.push_back(std::move(document));
    }
    return result;
}

DocumentsResult SqliteDocumentStore::DoGet(const std::string& collection, const std::string& id) {
    DocumentsResult result;
    if (auto e = CheckKey(collection); !e.empty()) return {false, e, {}};
    if (auto e = CheckKey(id); !e.empty()) return {false, e, {}};
    if (auto e = Open(); !e.empty()) return {false, e, {}};
    Statement select(_db, "SELECT seq, revision FROM documents WHERE collection = ?1 AND id = ?2");
    if (!select.Ok()) return {false, select.Error(), {}};
    select.Bind(1, collection).Bind(2, id);
    const int rc = select.Step();
    if (rc == SQLITE_ROW) {
        Document document{id, {}, {}, std::to_string(select.Int(1))};
        std::string error;
        if (!ReadFields(select.Int(0), document, error)) return {false, error, {}};
        result.documents.push_back(std::move(document));
    } else if (rc != SQLITE_DONE) {
        return {false, select.Error(), {}};
    }
    return result;
}

WriteResult SqliteDocumentStore::DoSet(const std::string& collection, const Document& document) {
    if (auto e = CheckKey(collection); !e.empty()) return {false, e};
    if (auto e = CheckDocument(document, _limits); !e.empty()) return {false, e};
    if (auto e = Open(); !e.empty()) return {false, e};
    std::string error;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return {false, error};
    auto fail = [&](std::string message) { return RollBack(_db, std::move(message)); };
    Statement insert(_db, "INSERT OR IGNORE INTO documents (collection, id) VALUES (?1, ?2)");
    // Each rewrite is a new revision: a reader's older one no longer deletes it.
    Statement bump(
        _db, "UPDATE documents SET revision = revision + 1 WHERE collection = ?1 AND id = ?2");
    Statement select(_db, "SELECT seq FROM documents WHERE collection = ?1 AND id = ?2");
    Statement clear(_db, "DELETE FROM fields WHERE doc = ?1");
    Statement add(_db, "INSERT INTO fields (doc, name, value) VALUES (?1, ?2, ?3)");
    if (!insert.Ok() || !bump.Ok() || !select.Ok() || !clear.Ok() || !add.Ok())
        return fail(sqlite3_errmsg(_db));
    insert.Bind(1, collection).Bind(2, document.id);
    if (insert.Step() != SQLITE_DONE) return fail(insert.Error());
    if (sqlite3_changes(_db) == 0) {
        bump.Bind(1, collection).Bind(2, document.id);
        if (bump.Step() != SQLITE_DONE) return fail(bump.Error());
    }
    select.Bind(1, collection).Bind(2, document.id);
    if (select.Step() != SQLITE_ROW) return fail(select.Error());
    const std::int64_t seq = select.Int(0);
    select.Reset();
    clear.Bind(1, seq);
    if (clear.Step() != SQLITE_DONE) return fail(clear.Error());
    for (const auto& [name, value] : document.fields) {
        add.Reset();
        add.Bind(1, seq).Bind(2, name);
        std::visit([&](const auto& v) { add.Bind(3, v); }, value);
        if (add.Step() != SQLITE_DONE) return fail(add.Error());
    }
    if (!Exec(_db, "COMMIT", error)) return fail(error);
    return {};
}

WriteResult SqliteDocumentStore::DoDelete(const std::string& collection, const std::string& id) {
    if (auto e = CheckKey(id); !e.empty()) return {false, e};
    return DoDeleteMany(collection, {id});
}

void SqliteDocumentStore::DoReadPages(const std::string& collection, std::size_t pageSize,
                                      const PageDone& onPage) {
    auto deliver = [&](DocumentPage page) {
        if (onPage) Finish([onPage, p = std::move(page)]() mutable { onPage(std::move(p)); });
    };
    if (auto e = CheckKey(collection); !e.empty()) return deliver({false, e, {}, true});
    if (auto e = Open(); !e.empty()) return deliver({false, e, {}, true});
    // One pass over documents and fields together; a document's fields come in a run.
    Statement select(_db,
                     "SELECT d.seq, d.id, f.name, f.value, d.revision FROM documents d"
                     " LEFT JOIN fields f ON f.doc = d.seq WHERE d.collection = ?1"
                     " ORDER BY d.seq, f.name");
    if (!select.Ok()) return deliver({false, select.Error(), {}, true});
    select.Bind(1, collection);
    if (pageSize == 0) pageSize = 1;
    DocumentPage page;
    page.last = false;
    std::int64_t current = -1;
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) {
        if (_worker.Stopping()) return;  // nobody waits for the rest at the exit
        const std::int64_t seq = select.Int(0);
        if (seq != current) {
            if (page.documents.size() == pageSize) {
                deliver(std::move(page));
                page = {};
                page.last = false;
            }
            page.documents.push_back({select.Text(1), {}, {}, std::to_string(select.Int(4))});
            current = seq;
        }
        if (select.Type(2) == SQLITE_NULL) continue;  // a document without fields
        auto& fields = page.documents.back().fields;
        if (select.Type(3) == SQLITE_INTEGER)
            fields[select.Text(2)] = select.Int(3);
        else
            fields[select.Text(2)] = select.Text(3);
    }
    if (rc != SQLITE_DONE) return deliver({false, select.Error(), {}, true});
    page.last = true;
    deliver(std::move(page));
}

WriteResult SqliteDocumentStore::DoDeleteMany(const std::string& collection,
                                              const std::vector<std::string>& ids) {
    if (auto e = CheckKey(collection); !e.empty()) return {false, e};
    if (auto e = Open(); !e.empty()) return {false, e};
    std::string error;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return {false, error};
    Statement clear(_db,
                    "DELETE FROM fields WHERE doc IN"
                    " (SELECT seq FROM documents WHERE collection = ?1 AND id = ?2)");
    Statement remove(_db, "DELETE FROM documents WHERE collection = ?1 AND id = ?2");
    bool ok = clear.Ok() && remove.Ok();
    for (std::size_t i = 0; ok && i < ids.size(); ++i) {
        // At the exit the whole batch is given up; the next visit trims again.
        if (i > 0 && (i & 1023) == 0 && _worker.Stopping()) return RollBack(_db, "closing");
        clear.Reset();
        remove.Reset();
        clear.Bind(1, collection).Bind(2, ids[i]);
        remove.Bind(1, collection).Bind(2, ids[i]);
        ok = clear.Step() == SQLITE_DONE && remove.Step() == SQLITE_DONE;
    }
    if (!ok) return RollBack(_db, sqlite3_errmsg(_db));
    if (!Exec(_db, "COMMIT", error)) return {false, error};
    return {};
}

WriteResult SqliteDocumentStore::DoDeleteRead(const std::string& collection,
                                              const std::vector<DocumentRevision>& read) {
    if (auto e = CheckKey(collection); !e.empty()) return {false, e};
    if (auto e = Open(); !e.empty()) return {false, e};
    std::string error;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return {false, error};
    Statement find(_db, "SELECT seq, revision FROM documents WHERE collection = ?1 AND id = ?2");
    Statement clear(_db, "DELETE FROM fields WHERE doc = ?1");
    Statement remove(_db, "DELETE FROM documents WHERE seq = ?1");
    WriteResult result;
    bool ok = find.Ok() && clear.Ok() && remove.Ok();
    for (std::size_t i = 0; ok && i < read.size(); ++i) {
        find.Reset();
        find.Bind(1, collection).Bind(2, read[i].id);
        const int rc = find.Step();
        if (rc == SQLITE_DONE) continue;  // already gone
        ok = rc == SQLITE_ROW;
        if (!ok) break;
        const std::int64_t seq = find.Int(0);
        if (std::to_string(find.Int(1)) != read[i].revision) {
            ++result.conflicts;  // rewritten since it was read: the newer one stays
            continue;
        }
        clear.Reset();
        remove.Reset();
        clear.Bind(1, seq);
        remove.Bind(1, seq);
        ok = clear.Step() == SQLITE_DONE && remove.Step() == SQLITE_DONE;
    }
    if (!ok) return RollBack(_db, sqlite3_errmsg(_db));
    if (!Exec(_db, "COMMIT", error)) return {false, error};
    return result;
}

}  // namespace services
