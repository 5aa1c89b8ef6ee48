#pragma once
// The document database on a server speaking Apache CouchDB's HTTP API (CouchDB and its
// clusters, services built on it, PouchDB Server). A collection is a database of a lowercase
// name, a document's fields are the JSON members of the same names. Requests go one after
// another on a thread of the store's own through the HTTP client and its limits; completions
// run through the poster. Credentials travel as basic authentication and are never logged.

#include <string>
#include <string_view>

#include "services/couch_protocol.h"
#include "services/desktop/document_store_worker.h"
#include "services/document_store.h"
#include "services/http_client.h"

namespace services {

class CouchDocumentStore final : public DocumentStore {
public:
    /// Largest answer for a page of documents or a batch; more fails the read.
    static constexpr std::size_t kMaxPageBytes = couch::kMaxPageBytes;
    /// Documents per page of a whole-collection read, and deletions per batch.
    static constexpr std::size_t kBatch = couch::kBatch;

    CouchDocumentStore(CouchSettings settings, MainThreadPoster post, DocumentLimits limits = {});
    /// Finishes the request under way and drops the queued ones; a long read or trim gives up.
    ~CouchDocumentStore() override;
    CouchDocumentStore(const CouchDocumentStore&) = delete;
    CouchDocumentStore& operator=(const CouchDocumentStore&) = delete;

    /// Reads the whole collection, then orders and limits it here.
    void Query(const std::string& collection, DocumentQuery query, ReadDone done) override;
    void Get(const std::string& collection, const std::string& id, ReadDone done) override;
    /// PUT with the current revision; a conflict reads the revision again and retries once.
    void Set(const std::string& collection, Document document, WriteDone done) override;
    /// DELETE with the current revision; a missing document counts as deleted.
    void Delete(const std::string& collection, const std::string& id, WriteDone done) override;
    /// `_all_docs?include_docs=true` page by page; a missing database is created, and empty.
    /// A listing that does not move on, or goes past couch::kMaxPages, fails the read.
    void ReadPages(const std::string& collection, std::size_t pageSize, PageDone onPage) override;
    /// `_bulk_docs` deletions in batches.
    void DeleteMany(const std::string& collection, std::vector<std::string> ids,
                    WriteDone done) override;
    /// Deletes at the revisions read, in batches of _bulk_docs; a newer revision is a conflict.
    void DeleteRead(const std::string& collection, std::vector<DocumentRevision> read,
                    WriteDone done) override;
    /// Blocks until every request queued so far has been answered and handed over.
    void WaitIdle() override { _worker.WaitIdle(); }

    /// The database a collection lives in: lowercase, letters, digits and '_' only, a letter
    /// first ("UserData_Sheets" -> "userdata_sheets").
    static std::string DatabaseName(std::string_view collection) {
        return couch::DatabaseName(collection);
    }

private:
    using Answer = couch::Answer;
    Answer Call(const std::string& method, const std::string& path, const std::string& body = {},
                std::size_t maxBytes = HttpClient::kMaxTextBytes) const;
    std::string CreateDatabase(const std::string& db) const;
    // Worker side; each returns an error text, empty on success.
    std::string ReadAll(const std::string& collection, std::size_t pageSize,
                        const std::function<void(DocumentPage)>& onPage);
    std::string Revision(const std::string& db, const std::string& id, std::string& rev) const;
    std::string DoSet(const std::string& collection, const Document& document);
    std::string DoDelete(const std::string& collection, const std::string& id);
    std::string DoDeleteMany(const std::string& collection, const std::vector<std::string>& ids);
    WriteResult DoDeleteRead(const std::string& collection,
                             const std::vector<DocumentRevision>& read);
    void Finish(std::function<void()> completion) const;

    CouchSettings _settings;
    MainThreadPoster _post;
    DocumentLimits _limits;
    DocumentStoreWorker _worker;
};

}  // namespace services
