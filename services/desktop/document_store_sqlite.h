#pragma once
// The embedded document database: one SQLite file, worked on by one thread of its own. Every
// value reaches SQL as a bound parameter; the statements' text is fixed.

#include <filesystem>

#include "services/desktop/document_store_worker.h"
#include "services/document_store.h"

struct sqlite3;

namespace services {

class SqliteDocumentStore final : public DocumentStore {
public:
    /// Opens (creating) the file on first use; completions go through `post`.
    SqliteDocumentStore(std::filesystem::path file, MainThreadPoster post,
                        DocumentLimits limits = {});
    /// Finishes the queued operations, then closes the file.
    ~SqliteDocumentStore() override;
    SqliteDocumentStore(const SqliteDocumentStore&) = delete;
    SqliteDocumentStore& operator=(const SqliteDocumentStore&) = delete;

    /// Reads a collection (see DocumentQuery).
    void Query(const std::string& collection, DocumentQuery query, ReadDone done) override;
    /// Reads one document.
    void Get(const std::string& collection, const std::string& id, ReadDone done) override;
    /// Replaces a whole document; refuses keys and texts outside the limits.
    void Set(const std::string& collection, Document document, WriteDone done) override;
    /// Removes a document.
    void Delete(const std::string& collection, const std::string& id, WriteDone done) override;
    void WaitIdle() override;
    /// Reads the collection with one statement, cut into pages.
    void ReadPages(const std::string& collection, std::size_t pageSize, PageDone onPage) override;
    /// Removes the documents in one transaction.
    void DeleteMany(const std::string& collection, std::vector<std::string> ids,
                    WriteDone done) override;
    /// Removes the documents still at the revision read, in one transaction.
    void DeleteRead(const std::string& collection, std::vector<DocumentRevision> read,
                    WriteDone done) override;

    /// The database file.
    const std::filesystem::path& File() const { return _file; }

private:
    void Finish(std::function<void()> completion);
    // Worker side.
    std::string Open();
    DocumentsResult DoQuery(const std::string& collection, const DocumentQuery& query);
    DocumentsResult DoGet(const std::string& collection, const std::string& id);
    WriteResult DoSet(const std::string& collection, const Document& document);
    WriteResult DoDelete(const std::string& collection, const std::string& id);
    void DoReadPages(const std::string& collection, std::size_t pageSize, const PageDone& onPage);
    WriteResult DoDeleteMany(const std::string& collection, const std::vector<std::string>& ids);
    WriteResult DoDeleteRead(const std::string& collection,
                             const std::vector<DocumentRevision>& read);
    bool ReadFields(std::int64_t seq, Document& document, std::string& error);
    std::string CheckKey(const std::string& key) const;

    std::filesystem::path _file;
    MainThreadPoster _post;
    DocumentLimits _limits;
    sqlite3* _db = nullptr;  // used by the worker only
    DocumentStoreWorker _worker;
};

}  // namespace services
