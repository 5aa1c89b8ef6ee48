#pragma once
// The CouchDB adapter of the web build: the same requests and the same reading of answers as the
// desktop's CouchDocumentStore (couch_protocol.h), sent through the page's fetch. A page has no
// threads to block on, so each operation is a chain of requests whose answers arrive between
// frames; operations still go one after another, in the order they were asked for. The server
// must allow the page's origin (CORS); the development server allows loopback pages.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/couch_protocol.h"
#include "services/document_store.h"
#include "services/web/http_client.h"

namespace services {

class FetchCouchDocumentStore final : public DocumentStore {
public:
    FetchCouchDocumentStore(CouchSettings settings, MainThreadPoster post,
                            DocumentLimits limits = {});
    /// Requests under way are forgotten and queued operations dropped, without completions.
    ~FetchCouchDocumentStore() override = default;
    FetchCouchDocumentStore(const FetchCouchDocumentStore&) = delete;
    FetchCouchDocumentStore& operator=(const FetchCouchDocumentStore&) = delete;

    // Each does what CouchDocumentStore's does, with the same requests.
    void Query(const std::string& collection, DocumentQuery query, ReadDone done) override;
    void Get(const std::string& collection, const std::string& id, ReadDone done) override;
    void Set(const std::string& collection, Document document, WriteDone done) override;
    void Delete(const std::string& collection, const std::string& id, WriteDone done) override;
    void ReadPages(const std::string& collection, std::size_t pageSize, PageDone onPage) override;
    void DeleteMany(const std::string& collection, std::vector<std::string> ids,
                    WriteDone done) override;
    /// Deletes at the revisions read, in batches of _bulk_docs; a newer revision is a conflict.
    void DeleteRead(const std::string& collection, std::vector<DocumentRevision> read,
                    WriteDone done) override;
    // WaitIdle stays the default: the page cannot block while its answers are still to come.

private:
    using Answer = couch::Answer;
    using ErrorDone = std::function<void(std::string)>;  // empty on success
    // An operation: its requests, then `next()` once, which starts the following one.
    using Operation = std::function<void(std::function<void()> next)>;

    void Enqueue(Operation operation);
    void RunNext();
    void Call(const std::string& method, const std::string& path, const std::string& body,
              std::size_t maxBytes, std::function<void(Answer)> then);
    void Finish(std::function<void()> completion) const;
    void ReadAll(std::string db, std::size_t pageSize, couch::Listing listing,
                 std::function<void(DocumentPage)> onPage, ErrorDone end);
    void Write(std::string db, Document document, int attempt, ErrorDone end);
    void Remove(std::string db, std::string id, int attempt, ErrorDone end);
    void RemoveBatches(std::string db, std::shared_ptr<const std::vector<std::string>> ids,
                       std::size_t from, std::string firstError, ErrorDone end);
    void RemoveRead(std::string db, std::shared_ptr<const std::vector<DocumentRevision>> read,
                    std::size_t from, WriteResult sofar, std::function<void(WriteResult)> end);

    CouchSettings _settings;
    MainThreadPoster _post;
    DocumentLimits _limits;
    std::deque<Operation> _queue;
    bool _busy = false;
    FetchHttpClient _http;  // last: its answers may reach the members above until it is gone
};

}  // namespace services
