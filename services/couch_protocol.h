#pragma once
// What the CouchDB adapters say to the server and how they read its answers, shared by the
// desktop's adapter (blocking calls on a worker) and the browser's (fetch, answers between
// frames): paths, document bodies, and the checks on documents other clients wrote.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/document_store.h"

namespace services {

/// Where the server is and who the game is there.
struct CouchSettings {
    std::string url;  // the server's root, e.g. "http://127.0.0.1:5984/", without credentials
    std::string user;
    std::string password;
};

namespace couch {

/// Largest answer for a page of documents or a batch; more fails the read.
inline constexpr std::size_t kMaxPageBytes = 8 * 1024 * 1024;
/// Documents per page of a whole-collection read, and deletions per batch.
inline constexpr std::size_t kBatch = 1000;
/// Pages one whole-collection read may take, and the bytes of all its answers together; a
/// listing that goes on beyond either is not a collection this game keeps.
inline constexpr std::size_t kMaxPages = 100;
inline constexpr std::size_t kMaxListingBytes = 32 * 1024 * 1024;

/// The database a collection lives in: lowercase, letters, digits and '_' only, a letter first.
std::string DatabaseName(std::string_view collection);
/// Percent-encodes everything but the unreserved characters.
std::string Escape(std::string_view text);
bool IsSuccess(long status);
/// The server's root with a trailing slash.
std::string RootUrl(std::string url);

/// An answer as the adapters see it: `ok` when the server answered within the size limit.
struct Answer {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;  // for the log: status and the server's reason, never credentials
};
/// Fills `error` for a failed exchange (with the client's `failure`, e.g. "connection
/// refused") or a status other than 2xx.
Answer MakeAnswer(const std::string& method, bool ok, long status, std::string body,
                  const std::string& failure = {});

/// Path of one document.
std::string DocumentPath(const std::string& db, const std::string& id);
/// The PUT body of a document at a revision (none for a new one).
std::string DocumentBody(const Document& document, const std::string& rev);
/// A GET of one document: it, nothing when missing, or an error.
DocumentsResult ReadDocument(const std::string& id, const Answer& answer);
/// The current revision from a GET of the document; empty when missing. Returns an error.
std::string ReadRevision(const Answer& answer, std::string& rev);
/// Why a PUT of a database failed; empty when it exists now (412: another client made it).
std::string CreateDatabaseError(const Answer& answer);

/// Where a whole-collection read stands: the last id listed so far and what it has taken.
struct Listing {
    bool first = true;
    std::string after;  // the last id of the previous page
    std::size_t pages = 0;
    std::size_t bytes = 0;
    std::vector<std::string> ends;  // every page's last id, to see a listing that loops
};

/// The path of the next page of `_all_docs`.
std::string PagePath(const std::string& db, std::size_t pageSize, const Listing& listing);
/// Reads a page of `_all_docs`: its documents (design documents, deleted and missing rows left
/// out), the listing moved past its last id and `last` set when no page follows. A page that
/// does not move the listing forward, or one past kMaxPages or kMaxListingBytes, is an error.
std::string ReadPage(const Answer& answer, std::size_t pageSize, DocumentPage& page,
                     Listing& listing);

/// The body asking for the current revisions of ids [from, to).
std::string RevisionsBody(const std::vector<std::string>& ids, std::size_t from, std::size_t to);
/// From the revisions' answer, the `_bulk_docs` body deleting those still there (empty when
/// none are). Returns an error.
std::string DeletionsBody(const Answer& revisions, std::string& body);
/// The first refusal in a `_bulk_docs` answer other than a conflict (another client's newer
/// write, which stands); empty when none.
std::string BulkError(const Answer& answer);
/// The _bulk_docs body deleting read[from, to) at the revisions they were read at; empty when
/// none has one (each without is counted in `unrevised`).
std::string ReadDeletionsBody(const std::vector<DocumentRevision>& read, std::size_t from,
                              std::size_t to, std::size_t& unrevised);
/// How many documents a _bulk_docs answer left because they had changed ("conflict").
std::size_t BulkConflicts(const Answer& answer);

/// Orders and limits a whole collection read as a query asks.
void OrderAndLimit(std::vector<Document>& documents, const DocumentQuery& query);

/// JSON text parsed, lone UTF-16 surrogate escapes read as U+FFFD; nothing for text that is
/// not JSON or nests deeper than the game's bound.
std::optional<nlohmann::json> Parse(const std::string& body);
/// A JSON object as a document: integers and strings become fields; the server's own members
/// (a leading underscore) are left out; other values are noted as unreadable.
Document ToDocument(const std::string& id, const nlohmann::json& object);

}  // namespace couch
}  // namespace services
