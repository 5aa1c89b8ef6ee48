#pragma once
// The embedded document database: one SQLite file, worked on by one thread of its own. Every
// value reaches SQL as a bound parameter; the statements' text is fixed.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/document_store.h"

struct sqlite3;

namespace platform {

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

    /// The database file.
    const std::filesystem::path& File() const { return _file; }

private:
    void Enqueue(std::function<void()> job);
    void Finish(std::function<void()> completion);
    // Worker side.
    std::string Open();
    DocumentsResult DoQuery(const std::string& collection, const DocumentQuery& query);
    DocumentsResult DoGet(const std::string& collection, const std::string& id);
    WriteResult DoSet(const std::string& collection, const Document& document);
    WriteResult DoDelete(const std::string& collection, const std::string& id);
    bool ReadFields(std::int64_t seq, Document& document, std::string& error);
    std::string CheckKey(const std::string& key) const;

    std::filesystem::path _file;
    MainThreadPoster _post;
    DocumentLimits _limits;
    sqlite3* _db = nullptr;  // used by the worker only
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    bool _working = false;  // a job has left the queue and not yet finished
    std::condition_variable _idle;
    std::thread _worker;
};

}  // namespace platform
