/*
 * Stores documents on a CouchDB server through blocking HTTP calls made on a worker. Each public
 * method copies or moves its arguments into a job, and the job runs a private method that makes
 * the calls and reads the answers with the couch functions. The outcome then goes to the caller's
 * callback through Finish. Errors travel as strings, where empty means success. Long reads and
 * deletions check between requests whether the worker is stopping and then end with "closing".
 */
#include "services/desktop/document_store_couch.h"

#include <algorithm>

namespace services {

using namespace couch;

CouchDocumentStore::CouchDocumentStore(CouchSettings settings, MainThreadPoster post,
                                       DocumentLimits limits)
    : _settings(std::move(settings)), _post(std::move(post)), _limits(limits) {
    // Paths are appended without a leading slash, so the root must end in one.
    _settings.url = RootUrl(std::move(_settings.url));
}

CouchDocumentStore::~CouchDocumentStore() {
    // Queued jobs capture this and use the settings, limits and poster, so the worker is stopped
    // before any member is destroyed.
    _worker.Stop();
}

// Without a poster the callback runs directly on the calling thread, which for the jobs below is
// the worker.
void CouchDocumentStore::Finish(std::function<void()> completion) const {
    if (_post)
        _post(std::move(completion));
    else
        completion();
}

// Blocks until the exchange ends, so it belongs on the worker. maxBytes bounds the answer's body.
CouchDocumentStore::Answer CouchDocumentStore::Call(const std::string& method,
                                                    const std::string& path,
                                                    const std::string& body,
                                                    std::size_t maxBytes) const {
    HttpClient::Request request;
    request.method = method;
    request.url = _settings.url + path;
    request.body = body;
    request.user = _settings.user;
    request.password = _settings.password;
    request.maxBytes = maxBytes;
    HttpClient::Response response = CurlHttpClient::Exchange(request);
    return MakeAnswer(method, response.ok, response.status, std::move(response.body),
                      response.error);
}

std::string CouchDocumentStore::CreateDatabase(const std::string& db) const {
    return CreateDatabaseError(Call("PUT", db));
}

// Reads the whole collection and does the ordering and limiting here, so even a query with a small
// limit costs a full read. If any page fails, the documents gathered so far are replaced by the
// error.
void CouchDocumentStore::Query(const std::string& collection, DocumentQuery query, ReadDone done) {
    _worker.Enqueue([this, collection, query = std::move(query), done = std::move(done)] {
        DocumentsResult result;
        const std::string error = ReadAll(collection, kBatch, [&](DocumentPage page) {
            for (auto& d : page.documents) result.documents.push_back(std::move(d));
        });
        if (!error.empty())
            result = {false, error, {}};
        else
            OrderAndLimit(result.documents, query);
        // done is copied because the job's captures are const, while the result is local and can
        // be moved. The inner lambda is mutable so that it can move the result on to the callback.
        if (done) Finish([done, r = std::move(result)]() mutable { done(std::move(r)); });
    });
}

void CouchDocumentStore::Get(const std::string& collection, const std::string& id, ReadDone done) {
    _worker.Enqueue([this, collection, id, done = std::move(done)] {
        DocumentsResult result =
            ReadDocument(id, Call("GET", DocumentPath(DatabaseName(collection), id)));
        if (done) Finish([done, r = std::move(result)]() mutable { done(std::move(r)); });
    });
}

std::string CouchDocumentStore::Revision(const std::string& db, const std::string& id,
                                         std::string& rev) const {
    return ReadRevision(Call("GET", DocumentPath(db, id)), rev);
}

// Writes with the revision just read, so an existing document is replaced and a new one created.
// In a new collection the first GET and PUT both answer 404, the database is made, and the second
// round reads and writes again.
std::string CouchDocumentStore::DoSet(const std::string& collection, const Document& document) {
    if (auto e = CheckDocument(document, _limits); !e.empty()) return e;
    const std::string db = DatabaseName(collection);
    const std::string path = DocumentPath(db, document.id);
    Answer answer;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string rev;
        // A missing database also answers 404 here, which counts as no revision, so that case
        // shows up only at the PUT.
        if (auto e = Revision(db, document.id, rev); !e.empty()) return e;
        answer = Call("PUT", path, DocumentBody(document, rev));
        if (answer.ok && answer.status == 404 && attempt == 0) {
            if (auto e = CreateDatabase(db); !e.empty()) return e;
            continue;
        }
        // 409: another write came between our read of the revision and ours.
        if (!(answer.ok && answer.status == 409)) break;
    }
    return answer.ok && IsSuccess(answer.status) ? std::string() : answer.error;
}

// Deleting something that is not there succeeds, whether the revision read or the DELETE itself
// finds it gone. A conflict is retried once with a fresh revision.
std::string CouchDocumentStore::DoDelete(const std::string& collection, const std::string& id) {
    if (auto e = CheckDocumentKey(id, _limits); !e.empty()) return e;
    const std::string db = DatabaseName(collection);
    Answer answer;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string rev;
        if (auto e = Revision(db, id, rev); !e.empty()) return e;
        if (rev.empty()) return {};  // already gone
        answer = Call("DELETE", DocumentPath(db, id) + "?rev=" + Escape(rev));
        if (answer.ok && answer.status == 404) return {};
        if (!(answer.ok && answer.status == 409)) break;
    }
    return answer.ok && IsSuccess(answer.status) ? std::string() : answer.error;
}

void CouchDocumentStore::Set(const std::string& collection, Document document, WriteDone done) {
    _worker.Enqueue([this, collection, document = std::move(document), done = std::move(done)] {
        const std::string error = DoSet(collection, document);
        if (done) Finish([done, error] { done({error.empty(), error}); });
    });
}

void CouchDocumentStore::Delete(const std::string& collection, const std::string& id,
                                WriteDone done) {
    _worker.Enqueue([this, collection, id, done = std::move(done)] {
        const std::string error = DoDelete(collection, id);
        if (done) Finish([done, error] { done({error.empty(), error}); });
    });
}

// Calls onPage on the worker for each page, in listing order. Pages already handed over are not
// taken back when a later one fails, so the caller has to deal with a partial read.
std::string CouchDocumentStore::ReadAll(const std::string& collection, std::size_t pageSize,
                                        const std::function<void(DocumentPage)>& onPage) {
    const std::string db = DatabaseName(collection);
    // With a size of 0 no page could count as last, and ReadPage would reject the empty page as
    // not moving on.
    if (pageSize == 0) pageSize = 1;
    Listing listing;
    for (;;) {
        if (_worker.Stopping()) return "closing";
        const bool first = listing.first;
        const Answer answer = Call("GET", PagePath(db, pageSize, listing), {}, kMaxPageBytes);
        // On the first page a 404 means the database does not exist yet. It is created and one
        // empty last page is delivered, so the reader still sees an end. A 404 on a later page is
        // an error.
        if (first && answer.ok && answer.status == 404) {
            if (auto e = CreateDatabase(db); !e.empty()) return e;
            onPage({true, {}, {}, true});
            return {};
        }
        DocumentPage page;
        if (auto e = ReadPage(answer, pageSize, page, listing); !e.empty()) return e;
        // Taken before the page is moved away.
        const bool last = page.last;
        onPage(std::move(page));
        if (last) return {};
    }
}

void CouchDocumentStore::ReadPages(const std::string& collection, std::size_t pageSize,
                                   PageDone onPage) {
    _worker.Enqueue([this, collection, pageSize, onPage = std::move(onPage)] {
        // Capturing by reference works because ReadAll calls this before the job returns. The
        // posted lambda may run later, so it owns copies of the callback and the page.
        auto deliver = [&](DocumentPage page) {
            if (onPage) Finish([onPage, p = std::move(page)]() mutable { onPage(std::move(p)); });
        };
        const std::string error = ReadAll(collection, pageSize, deliver);
        // An error arrives as one final page with last set, so a reader can wait for last in both
        // cases. While the worker is stopping, nothing more is delivered.
        if (!error.empty() && !_worker.Stopping()) deliver({false, error, {}, true});
    });
}

// Looks up the current revisions first, so documents changed since the ids were collected are
// deleted too. With batches of 1000, 2500 ids go as [0, 1000), [1000, 2000) and [2000, 2500).
std::string CouchDocumentStore::DoDeleteMany(const std::string& collection,
                                             const std::vector<std::string>& ids) {
    const std::string db = DatabaseName(collection);
    std::string firstError;
    for (std::size_t from = 0; from < ids.size(); from += kBatch) {
        if (_worker.Stopping()) return "closing";  // the next visit trims the rest
        const std::size_t to = std::min(ids.size(), from + kBatch);
        // The current revisions of the batch, in one request.
        const Answer revs =
            Call("POST", db + "/_all_docs", RevisionsBody(ids, from, to), kMaxPageBytes);
        std::string deletions;
        if (auto e = DeletionsBody(revs, deletions); !e.empty()) return e;
        // Every document of this batch is already gone.
        if (deletions.empty()) continue;
        const Answer bulk = Call("POST", db + "/_bulk_docs", deletions, kMaxPageBytes);
        // A failed request ends the run, while a refused document is only remembered and the
        // remaining batches still go out.
        if (!bulk.ok || !IsSuccess(bulk.status)) return bulk.error;
        if (firstError.empty()) firstError = BulkError(bulk);
    }
    return firstError;
}

void CouchDocumentStore::DeleteMany(const std::string& collection, std::vector<std::string> ids,
                                    WriteDone done) {
    _worker.Enqueue([this, collection, ids = std::move(ids), done = std::move(done)] {
        const std::string error = DoDeleteMany(collection, ids);
        if (done) Finish([done, error] { done({error.empty(), error}); });
    });
}

// Deletes documents only at the revisions they were read at, so newer writes by others stay. The
// conflicts count covers both those and the documents that had no revision to send.
WriteResult CouchDocumentStore::DoDeleteRead(const std::string& collection,
                                             const std::vector<DocumentRevision>& read) {
    const std::string db = DatabaseName(collection);
    WriteResult result;
    std::string firstError;
    for (std::size_t from = 0; from < read.size(); from += kBatch) {
        if (_worker.Stopping()) return {false, "closing"};  // the next visit trims the rest
        const std::size_t to = std::min(read.size(), from + kBatch);
        const std::string body = ReadDeletionsBody(read, from, to, result.conflicts);
        if (body.empty()) continue;
        const Answer bulk = Call("POST", db + "/_bulk_docs", body, kMaxPageBytes);
        if (!bulk.ok || !IsSuccess(bulk.status)) return {false, bulk.error};
        result.conflicts += BulkConflicts(bulk);
        if (firstError.empty()) firstError = BulkError(bulk);
    }
    // Conflicts alone do not make the result a failure; only another kind of refusal does, and the
    // count is passed along with it.
    if (!firstError.empty()) return {false, firstError, result.conflicts};
    return result;
}

void CouchDocumentStore::DeleteRead(const std::string& collection,
                                    std::vector<DocumentRevision> read, WriteDone done) {
    _worker.Enqueue([this, collection, read = std::move(read), done = std::move(done)] {
        const WriteResult result = DoDeleteRead(collection, read);
        if (done) Finish([done, result] { done(result); });
    });
}

}  // namespace services
