#pragma once
// A document database: named collections of documents, each an id with typed fields. Every
// operation is asynchronous; completions run on the main thread through the poster the store
// was made with. Adapters to a hosted database implement the same interface.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/hosted_services.h"

namespace services {

/// One field's value: a 64-bit integer or a UTF-8 string.
using FieldValue = std::variant<std::int64_t, std::string>;

struct Document {
    std::string id;
    std::map<std::string, FieldValue> fields;
    /// Fields the store holds with a value of neither type (a number with a fraction, a list).
    std::vector<std::string> unreadable;
    /// The revision the store held it at when it was read (CouchDB's "_rev", the local stores'
    /// own count); empty for a document that was not read. Set does not look at it.
    std::string revision = {};
};

/// A document as it was read: its id and the revision it had then.
struct DocumentRevision {
    std::string id;
    std::string revision;
};

/// Which documents a query returns: all of them in stored order when `orderBy` is empty,
/// otherwise ordered by that field (documents without it last, ties in stored order).
struct DocumentQuery {
    std::string orderBy;
    bool descending = false;
    std::size_t limit = 0;  // zero: no limit
};

struct DocumentsResult {
    bool ok = true;
    std::string error;
    std::vector<Document> documents;
};

/// One page of a collection read in stored order; `last` marks the final one (also on failure).
struct DocumentPage {
    bool ok = true;
    std::string error;
    std::vector<Document> documents;
    bool last = true;
};

struct WriteResult {
    bool ok = true;
    std::string error;
    /// Documents DeleteRead left in place because they changed since they were read.
    std::size_t conflicts = 0;
};

/// What a store accepts. Text is valid UTF-8 without control characters.
struct DocumentLimits {
    std::size_t maxTextCharacters = 32;  // string field values
    std::size_t maxKeyCharacters = 64;   // collection names, ids, field names
};

class DocumentStore {
public:
    using ReadDone = std::function<void(DocumentsResult)>;
    using WriteDone = std::function<void(WriteResult)>;
    using PageDone = std::function<void(DocumentPage)>;
    virtual ~DocumentStore() = default;
    /// Reads the documents of a collection.
    virtual void Query(const std::string& collection, DocumentQuery query, ReadDone done) = 0;
    /// Reads one document: the result holds it, or nothing when it does not exist.
    virtual void Get(const std::string& collection, const std::string& id, ReadDone done) = 0;
    /// Writes a whole document, replacing every field it had.
    virtual void Set(const std::string& collection, Document document, WriteDone done = {}) = 0;
    /// Removes a document; removing a missing one succeeds.
    virtual void Delete(const std::string& collection, const std::string& id,
                        WriteDone done = {}) = 0;
    /// Blocks until every operation queued so far has posted its completion.
    virtual void WaitIdle() {}
    /// Reads a whole collection in stored order, handing over each page of at most `pageSize`
    /// documents as it arrives; the read stops after a failed page. By default one Query.
    virtual void ReadPages(const std::string& collection, std::size_t pageSize, PageDone onPage);
    /// Removes many documents in as few steps as the store allows; by default one at a time.
    virtual void DeleteMany(const std::string& collection, std::vector<std::string> ids,
                            WriteDone done = {});
    /// Removes documents only as they were read: one rewritten since (its revision moved on) is
    /// kept and counted in `conflicts`, which is no failure; one already gone is no failure either
    /// (a CouchDB server counts it among the conflicts). A store
    /// that keeps no revisions fails and removes nothing.
    virtual void DeleteRead(const std::string& collection, std::vector<DocumentRevision> read,
                            WriteDone done = {});
};

/// A store that fails every operation, for services that offer no database.
class UnavailableDocumentStore final : public DocumentStore {
public:
    explicit UnavailableDocumentStore(MainThreadPoster post = {},
                                      std::string reason = "unavailable")
        : _post(std::move(post)), _reason(std::move(reason)) {}
    /// Fails.
    void Query(const std::string& collection, DocumentQuery query, ReadDone done) override;
    /// Fails.
    void Get(const std::string& collection, const std::string& id, ReadDone done) override;
    /// Fails.
    void Set(const std::string& collection, Document document, WriteDone done) override;
    /// Fails.
    void Delete(const std::string& collection, const std::string& id, WriteDone done) override;

private:
    void Run(std::function<void()> task) const;
    MainThreadPoster _post;
    std::string _reason;
};

/// Why a store refuses a key (collection name, id, field name); empty when it accepts it.
std::string CheckDocumentKey(const std::string& key, const DocumentLimits& limits);
/// Why a store refuses a document (its id, field names or texts); empty when it accepts it.
std::string CheckDocument(const Document& document, const DocumentLimits& limits);

/// Characters in valid UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::size_t> Utf8Characters(std::string_view text);
/// Valid UTF-8, at most `maxCharacters` characters, no control characters (C0, DEL, C1).
bool IsAcceptableText(std::string_view text, std::size_t maxCharacters);
/// Text made acceptable: malformed bytes become U+FFFD, control characters are dropped, and
/// it is cut after `maxCharacters` characters.
std::string CleanText(std::string_view text, std::size_t maxCharacters);

}  // namespace services
