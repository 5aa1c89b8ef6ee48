/*
 * Carries out document operations as chains of HTTP requests, each continued from the callback of
 * the one before. Public methods wrap their work in an operation and hand it to Enqueue, and
 * RunNext starts the next one when the running one calls next(). The private helpers call
 * themselves again for another page, another batch or a single retry, and report through their end
 * callback. The couch functions build paths and bodies and interpret answers, while Finish
 * delivers results to the caller.
 */
#include "services/web/document_store_couch.h"

#include <algorithm>

namespace services {

using namespace couch;

FetchCouchDocumentStore::FetchCouchDocumentStore(CouchSettings settings, MainThreadPoster post,
                                                 DocumentLimits limits)
    : _settings(std::move(settings)), _post(std::move(post)), _limits(limits) {
    // Call puts the path straight after this address with nothing in between, so every request
    // relies on the form RootUrl gives it.
    _settings.url = RootUrl(std::move(_settings.url));
}

// Operations call this before next(). Even without a poster, a completion that asks for more work
// finds the queue busy, and its operation waits its turn.
void FetchCouchDocumentStore::Finish(std::function<void()> completion) const {
    if (_post)
        _post(std::move(completion));
    else
        completion();
}

// On an idle queue the operation starts inside this call, and one that is refused before any
// request may even end inside it.
void FetchCouchDocumentStore::Enqueue(Operation operation) {
    _queue.push_back(std::move(operation));
    if (!_busy) RunNext();
}

// Runs one operation and gives it the callback that leads back here. An operation that never
// called next() would stall the queue, and one that called it twice would start two chains at
// once.
void FetchCouchDocumentStore::RunNext() {
    if (_queue.empty()) {
        _busy = false;
        return;
    }
    _busy = true;
    // Taken off the queue before it runs, because it may add to the queue or come back here before
    // returning. This local is gone once the first request is sent, so the callbacks must own
    // copies of what they need later.
    Operation operation = std::move(_queue.front());
    _queue.pop_front();
    operation([this] { RunNext(); });
}

// Failed exchanges reach `then` as well, so each callback has to test ok and status itself. The
// size limit is chosen per request: larger for pages and batches than for single documents.
void FetchCouchDocumentStore::Call(const std::string& method, const std::string& path,
                                   const std::string& body, std::size_t maxBytes,
                                   std::function<void(Answer)> then) {
    HttpClient::Request request;
    request.method = method;
    request.url = _settings.url + path;
    request.body = body;
    request.user = _settings.user;
    request.password = _settings.password;
    request.maxBytes = maxBytes;
    _http.Exchange(request, [method, then = std::move(then)](HttpClient::Response response) {
        then(MakeAnswer(method, response.ok, response.status, std::move(response.body),
                        response.error));
    });
}

// Hands over the pages one by one and then calls end once, with an empty text on success. The next
// page is requested only after onPage has returned, and listing carries the position from one
// request to the next.
void FetchCouchDocumentStore::ReadAll(std::string db, std::size_t pageSize, Listing listing,
                                      std::function<void(DocumentPage)> onPage, ErrorDone end) {
    const std::string path = PagePath(db, pageSize, listing);
    Call("GET", path, {}, kMaxPageBytes,
         [this, db, pageSize, listing, onPage, end](Answer answer) mutable {
             // A 404 to the opening request means the database does not exist yet. It is created
             // and reported as one empty page marked last, so a first read of a new collection
             // succeeds. A 404 on a later page goes through ReadPage like any other answer.
             if (listing.first && answer.ok && answer.status == 404) {
                 Call("PUT", db, {}, HttpClient::kMaxTextBytes, [onPage, end](Answer created) {
                     const std::string error = CreateDatabaseError(created);
                     if (error.empty()) onPage({true, {}, {}, true});
                     end(error);
                 });
                 return;
             }
             DocumentPage page;
             if (auto e = ReadPage(answer, pageSize, page, listing); !e.empty()) return end(e);
             // Kept aside because the page is moved away on the next line.
             const bool last = page.last;
             onPage(std::move(page));
             if (last) return end({});
             ReadAll(std::move(db), pageSize, std::move(listing), std::move(onPage),
                     std::move(end));
         });
}

void FetchCouchDocumentStore::Query(const std::string& collection, DocumentQuery query,
                                    ReadDone done) {
    // The page callback and the end callback are separate objects, so they share the growing list
    // through a pointer. Sorting and limiting happen after the last page, so even a limit of 1
    // reads the whole collection. An error on a later page discards the documents gathered before
    // it.
    Enqueue([this, collection, query = std::move(query), done = std::move(done)](auto next) {
        auto documents = std::make_shared<std::vector<Document>>();
        ReadAll(
            DatabaseName(collection), kBatch, {},
            [documents](DocumentPage page) {
                for (auto& d : page.documents) documents->push_back(std::move(d));
            },
            [this, documents, query, done, next](std::string error) {
                DocumentsResult result;
                if (!error.empty()) {
                    result = {false, error, {}};
                } else {
                    result.documents = std::move(*documents);
                    OrderAndLimit(result.documents, query);
                }
                if (done) Finish([done, r = std::move(result)]() mutable { done(std::move(r)); });
                next();
            });
    });
}

void FetchCouchDocumentStore::ReadPages(const std::string& collection, std::size_t pageSize,
                                        PageDone onPage) {
    // Zero is raised to one, so a page has room for a document.
    if (pageSize == 0) pageSize = 1;
    Enqueue([this, collection, pageSize, onPage = std::move(onPage)](auto next) {
        auto deliver = [this, onPage](DocumentPage page) {
            if (onPage) Finish([onPage, p = std::move(page)]() mutable { onPage(std::move(p)); });
        };
        ReadAll(DatabaseName(collection), pageSize, {}, deliver,
                [deliver, next](std::string error) {
                    // An error arrives as a closing page that is not ok but is marked last. On
                    // success nothing is added, since the final page already carried the mark. The
                    // receiver can therefore wait for `last` in both cases.
                    if (!error.empty()) deliver({false, error, {}, true});
                    next();
                });
    });
}

void FetchCouchDocumentStore::Get(const std::string& collection, const std::string& id,
                                  ReadDone done) {
    Enqueue([this, collection, id, done = std::move(done)](auto next) {
        Call("GET", DocumentPath(DatabaseName(collection), id), {}, HttpClient::kMaxTextBytes,
             [this, id, done, next](Answer answer) {
                 DocumentsResult result = ReadDocument(id, answer);
                 if (done) Finish([done, r = std::move(result)]() mutable { done(std::move(r)); });
                 next();
             });
    });
}

// CouchDB replaces a document only when the request names its current revision, so each try reads
// that first and then sends the PUT. attempt is 0 on the first try and 1 on the repeat, and a
// missing database and a conflict share that single repeat.
void FetchCouchDocumentStore::Write(std::string db, Document document, int attempt, ErrorDone end) {
    const std::string path = DocumentPath(db, document.id);
    Call("GET", path, {}, HttpClient::kMaxTextBytes,
         [this, db, path, document = std::move(document), attempt, end](Answer current) mutable {
             std::string rev;
             if (auto e = ReadRevision(current, rev); !e.empty()) return end(e);
             const std::string body = DocumentBody(document, rev);
             Call("PUT", path, body, HttpClient::kMaxTextBytes,
                  [this, db, document = std::move(document), attempt, end](Answer put) mutable {
                      // The database is created only when a write finds it missing. The sequence
                      // is GET, PUT with 404, PUT of the database, then GET and PUT again. A
                      // second 404 ends as an error instead of looping.
                      if (put.ok && put.status == 404 && attempt == 0) {
                          Call("PUT", db, {}, HttpClient::kMaxTextBytes,
                               [this, db, document = std::move(document),
                                end](Answer created) mutable {
                                   if (auto e = CreateDatabaseError(created); !e.empty())
                                       return end(e);
                                   Write(std::move(db), std::move(document), 1, std::move(end));
                               });
                          return;
                      }
                      // 409: another write came between our read of the revision and ours.
                      if (put.ok && put.status == 409 && attempt == 0)
                          return Write(std::move(db), std::move(document), 1, std::move(end));
                      // A reply alone is not success: the status must be a success code too,
                      // otherwise the answer's error is reported.
                      end(put.ok && IsSuccess(put.status) ? std::string() : put.error);
                  });
         });
}

void FetchCouchDocumentStore::Set(const std::string& collection, Document document,
                                  WriteDone done) {
    Enqueue([this, collection, document = std::move(document),
             done = std::move(done)](auto next) mutable {
        // Reports first and releases the queue second, on refusal as well as on success.
        auto end = [this, done, next](std::string error) {
            if (done) Finish([done, error] { done({error.empty(), error}); });
            next();
        };
        // Checked when the operation's turn comes, so a refusal is reported after the results of
        // earlier operations. It sends no request.
        if (auto e = CheckDocument(document, _limits); !e.empty()) return end(e);
        Write(DatabaseName(collection), std::move(document), 0, end);
    });
}

// Removes whatever revision is current. After a conflict it reads the newer revision and deletes
// that, once, whereas RemoveRead leaves a newer revision in place.
void FetchCouchDocumentStore::Remove(std::string db, std::string id, int attempt, ErrorDone end) {
    const std::string path = DocumentPath(db, id);
    Call("GET", path, {}, HttpClient::kMaxTextBytes,
         [this, db, id, path, attempt, end](Answer current) mutable {
             std::string rev;
             if (auto e = ReadRevision(current, rev); !e.empty()) return end(e);
             if (rev.empty()) return end({});  // already gone
             Call("DELETE", path + "?rev=" + Escape(rev), {}, HttpClient::kMaxTextBytes,
                  [this, db, id, attempt, end](Answer answer) mutable {
                      // The document went away between the two requests, which is the outcome
                      // wanted, so it counts as success.
                      if (answer.ok && answer.status == 404) return end({});
                      if (answer.ok && answer.status == 409 && attempt == 0)
                          return Remove(std::move(db), std::move(id), 1, std::move(end));
                      end(answer.ok && IsSuccess(answer.status) ? std::string() : answer.error);
                  });
         });
}

void FetchCouchDocumentStore::Delete(const std::string& collection, const std::string& id,
                                     WriteDone done) {
    Enqueue([this, collection, id, done = std::move(done)](auto next) {
        auto end = [this, done, next](std::string error) {
            if (done) Finish([done, error] { done({error.empty(), error}); });
            next();
        };
        if (auto e = CheckDocumentKey(id, _limits); !e.empty()) return end(e);
        Remove(DatabaseName(collection), id, 0, end);
    });
}

// Each batch takes two requests, one for the current revisions and one to delete them. With a
// batch size of 100, 250 ids would go as 0 to 100, 100 to 200 and 200 to 250, the upper bound
// excluded. An empty list ends at once without a request.
void FetchCouchDocumentStore::RemoveBatches(std::string db,
                                            std::shared_ptr<const std::vector<std::string>> ids,
                                            std::size_t from, std::string firstError,
                                            ErrorDone end) {
    if (from >= ids->size()) return end(firstError);
    const std::size_t to = std::min(ids->size(), from + kBatch);
    // The current revisions of the batch, in one request.
    Call("POST", db + "/_all_docs", RevisionsBody(*ids, from, to), kMaxPageBytes,
         [this, db, ids, to, firstError, end](Answer revisions) mutable {
             std::string deletions;
             // A batch with nothing left to delete moves straight on to the next one.
             if (auto e = DeletionsBody(revisions, deletions); !e.empty()) return end(e);
             if (deletions.empty())
                 return RemoveBatches(std::move(db), std::move(ids), to, std::move(firstError),
                                      std::move(end));
             Call("POST", db + "/_bulk_docs", deletions, kMaxPageBytes,
                  [this, db, ids, to, firstError, end](Answer bulk) mutable {
                      // A failed request stops the run, and batches already deleted stay deleted.
                      if (!bulk.ok || !IsSuccess(bulk.status)) return end(bulk.error);
                      // CouchDB can accept a bulk request and still refuse single documents in it,
                      // so the rows are examined too. The first such error is kept while the
                      // remaining batches go on.
                      if (firstError.empty()) firstError = BulkError(bulk);
                      RemoveBatches(std::move(db), std::move(ids), to, std::move(firstError),
                                    std::move(end));
                  });
         });
}

void FetchCouchDocumentStore::DeleteMany(const std::string& collection,
                                         std::vector<std::string> ids, WriteDone done) {
    // Every callback in the chain holds this same list, which spares a copy of the ids per batch.
    auto shared = std::make_shared<const std::vector<std::string>>(std::move(ids));
    Enqueue([this, collection, shared, done = std::move(done)](auto next) {
        RemoveBatches(DatabaseName(collection), shared, 0, {},
                      [this, done, next](std::string error) {
                          if (done) Finish([done, error] { done({error.empty(), error}); });
                          next();
                      });
    });
}

// Sends the revisions the caller read without asking for the current ones, so a document rewritten
// since is refused by the server instead of deleted. sofar carries the outcome from batch to
// batch.
void FetchCouchDocumentStore::RemoveRead(std::string db,
                                         std::shared_ptr<const std::vector<DocumentRevision>> read,
                                         std::size_t from, WriteResult sofar,
                                         std::function<void(WriteResult)> end) {
    if (from >= read->size()) return end(std::move(sofar));
    const std::size_t to = std::min(read->size(), from + kBatch);
    const std::string body = couch::ReadDeletionsBody(*read, from, to, sofar.conflicts);
    if (body.empty()) return RemoveRead(std::move(db), std::move(read), to, std::move(sofar), end);
    Call("POST", db + "/_bulk_docs", body, kMaxPageBytes,
         [this, db, read, to, sofar, end](Answer bulk) mutable {
             // Stops here but still reports the conflicts counted so far.
             if (!bulk.ok || !IsSuccess(bulk.status))
                 return end({false, bulk.error, sofar.conflicts});
             sofar.conflicts += couch::BulkConflicts(bulk);
             // Only the first error is kept, while conflicts go on adding up. An error in the
             // first batch with 1 conflict, then 2 conflicts in the second, gives that first error
             // and 3 from the bulk answers.
             if (sofar.ok)
                 if (std::string e = BulkError(bulk); !e.empty())
                     sofar = {false, e, sofar.conflicts};
             RemoveRead(std::move(db), std::move(read), to, std::move(sofar), std::move(end));
         });
}

// Starts from a default result, so an empty list reports success without a request.
void FetchCouchDocumentStore::DeleteRead(const std::string& collection,
                                         std::vector<DocumentRevision> read, WriteDone done) {
    auto shared = std::make_shared<const std::vector<DocumentRevision>>(std::move(read));
    Enqueue([this, collection, shared, done = std::move(done)](auto next) {
        RemoveRead(DatabaseName(collection), shared, 0, {}, [this, done, next](WriteResult r) {
            if (done) Finish([done, r] { done(r); });
            next();
        });
    });
}

}  // namespace services
