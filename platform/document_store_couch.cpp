/*
 * Keeps documents in CouchDB over HTTP, with a database for each collection. The public calls
 * queue a job on _worker; the job makes its requests through Call() and hands the outcome to
 * Finish(), which passes it to the poster when there is one. Inside, errors travel as strings, and
 * an empty string means success. A missing database is created when a write or a listing meets a
 * 404. Single writes read the document's revision first, because the server refuses to change a
 * document without its current one.
 */
#include "platform/document_store_couch.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// Percent-encodes everything but the unreserved characters.
std::string Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes above 0x7F stay positive for isalnum and for the table index. "a/b"
    // becomes "a%2Fb", which keeps a slash in an id from splitting the path, and "é" in UTF-8
    // becomes "%C3%A9".
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// JSON's \u escapes of lone UTF-16 surrogates (how JavaScript writes a broken string) would
// fail a whole page; each becomes U+FFFD instead.
std::string MendSurrogates(const std::string& body) {
    if (body.find("\\u") == std::string::npos) return body;
    // The value of the four hex digits at a position, or -1 when the text ends too soon or another
    // character stands there.
    auto hex = [&](std::size_t at) -> long {
        if (at + 4 > body.size()) return -1;
        long value = 0;
        for (std::size_t k = at; k < at + 4; ++k) {
            const char c = body[k];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    };
    std::string out;
    out.reserve(body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        // A backslash that ends the text is copied as it is, and the parser then refuses the body.
        if (body[i] != '\\' || i + 1 >= body.size()) {
            out += body[i];
        } else if (body[i + 1] != 'u' || hex(i + 2) < 0) {
            out.append(body, i, 2);  // any other escape, kept whole
            ++i;
        } else {
            const long unit = hex(i + 2);
            const bool high = unit >= 0xD800 && unit <= 0xDBFF;
            const bool paired = high && i + 12 <= body.size() && body[i + 6] == '\\' &&
                                body[i + 7] == 'u' && hex(i + 8) >= 0xDC00 && hex(i + 8) <= 0xDFFF;
            if (paired) {
                out.append(body, i, 12);
                // Eleven, because the loop's own step adds the twelfth; the 5 below works the same
                // way.
                i += 11;
            } else {
                // A low surrogate that gets here stands alone, as one that belongs to a pair was
                // consumed together with its high half.
                out +=
                    (unit >= 0xD800 && unit <= 0xDFFF) ? std::string("\\ufffd") : body.substr(i, 6);
                i += 5;
            }
        }
    }
    return out;
}

// Empty when the text is not JSON. A valid body may still be a number, a list or null, so callers
// test the type as well.
std::optional<json> Parse(const std::string& body) {
    try {
        return json::parse(MendSurrogates(body));
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// A JSON object as a document: integers and strings become fields; the server's own members
// (a leading underscore) are left out; other values are noted as unreadable.
Document ToDocument(const std::string& id, const json& object) {
    Document document{id, {}, {}};
    for (const auto& [name, value] : object.items()) {
        if (!name.empty() && name.front() == '_') continue;
        // This test must come before is_number_integer, which is also true for unsigned values.
        // 9223372036854775807 still fits a field; one more is noted as unreadable instead of
        // turning negative.
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                document.fields[name] = static_cast<std::int64_t>(value.get<std::uint64_t>());
            else
                document.unreadable.push_back(name);
        } else if (value.is_number_integer()) {
            document.fields[name] = value.get<std::int64_t>();
        } else if (value.is_string()) {
            document.fields[name] = value.get<std::string>();
        } else {
            document.unreadable.push_back(name);
        }
    }
    return document;
}

// With an empty revision the member is left out, which asks CouchDB to create the document;
// otherwise the write replaces exactly that revision.
json ToJson(const Document& document, const std::string& rev) {
    json object = json::object();
    object["_id"] = document.id;
    if (!rev.empty()) object["_rev"] = rev;
    for (const auto& [name, value] : document.fields) {
        // A copy: lambdas capturing structured bindings are C++20 that not every compiler takes.
        const std::string& field = name;
        std::visit([&object, &field](const auto& v) { object[field] = v; }, value);
    }
    return object;
}

bool IsSuccess(long status) {
    return status >= 200 && status < 300;
}

}  // namespace

CouchDocumentStore::CouchDocumentStore(CouchSettings settings, MainThreadPoster post,
                                       DocumentLimits limits)
    : _settings(std::move(settings)), _post(std::move(post)), _limits(limits) {
    // Call() joins the address and the path by plain appending, so the slash has to be there. The
    // test for an empty address comes first because back() needs at least one character.
    if (_settings.url.empty() || _settings.url.back() != '/') _settings.url += '/';
}

CouchDocumentStore::~CouchDocumentStore() {
    // Stopped while the members still exist, since the queued jobs capture this object and use its
    // settings.
    _worker.Stop();
}

// CouchDB wants database names in lower case that start with a letter. "High Scores" gives
// "high_scores", "2048" gives "c2048" and an empty name gives "c".
std::string CouchDocumentStore::DatabaseName(std::string_view collection) {
    std::string name;
    for (const unsigned char c : collection)
        name += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    if (name.empty() || !std::islower(static_cast<unsigned char>(name.front()))) name = "c" + name;
    return name;
}

// Without a poster the completion runs right here, on the thread of the job that called. With one
// it may run after that job has ended, so it must own what it uses.
void CouchDocumentStore::Finish(std::function<void()> completion) const {
    if (_post)
        _post(std::move(completion));
    else
        completion();
}

// In the result, ok says only that an answer arrived; the status may still be a refusal, so
// callers look at both. The error text is filled in either case, for example "GET answered 404:
// missing".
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
    const HttpClient::Response response = CurlHttpClient::Exchange(request);
    Answer answer{response.ok, response.status, response.body, {}};
    if (!response.ok) {
        answer.error = method + " failed: no answer from the server, or one too large";
    } else if (!IsSuccess(response.status)) {
        std::string reason;
        // CouchDB explains a refusal in "reason" and names its kind in "error"; the second is used
        // when the first is absent. A body that is not a JSON object leaves only the status in the
        // message.
        if (auto parsed = Parse(response.body); parsed && parsed->is_object())
            reason = parsed->value("reason", parsed->value("error", ""));
        answer.error = method + " answered " + std::to_string(response.status) +
                       (reason.empty() ? "" : ": " + reason.substr(0, 200));
    }
    return answer;
}

std::string CouchDocumentStore::CreateDatabase(const std::string& db) const {
    const Answer created = Call("PUT", db);
    // 412: another client created it first.
    if (created.ok && (IsSuccess(created.status) || created.status == 412)) return {};
    return created.error;
}

// Reads the whole collection, then sorts and cuts it here, so the cost follows the size of the
// collection and not the limit.
void CouchDocumentStore::Query(const std::string& collection, DocumentQuery query, ReadDone done) {
    _worker.Enqueue([this, collection, query = std::move(query), done = std::move(done)] {
        DocumentsResult result;
        const std::string error = ReadAll(collection, kBatch, [&](DocumentPage page) {
            for (auto& d : page.documents) result.documents.push_back(std::move(d));
        });
        if (!error.empty()) {
            // Pages read before the failure are dropped, so a caller does not take part of a
            // collection for all of it.
            result = {false, error, {}};
        } else if (!query.orderBy.empty()) {
            auto key = [&](const Document& d) -> const FieldValue* {
                auto it = d.fields.find(query.orderBy);
                return it == d.fields.end() ? nullptr : &it->second;
            };
            // A stable sort keeps documents with equal values in the order the server listed them.
            std::stable_sort(result.documents.begin(), result.documents.end(),
                             [&](const Document& a, const Document& b) {
                                 const FieldValue* x = key(a);
                                 const FieldValue* y = key(b);
                                 // This holds for both directions, and two documents without the
                                 // field count as equal, which the sort needs for a consistent
                                 // order.
                                 if (!x || !y) return x && !y;  // without the field: last
                                 return query.descending ? *y < *x : *x < *y;
                             });
        }
        // A limit of 0 means no limit. The cut comes after sorting, so it keeps the first
        // documents in the order asked for.
        if (query.limit > 0 && result.documents.size() > query.limit)
            result.documents.resize(query.limit);
        if (done) Finish([done, r = std::move(result)]() mutable { done(std::move(r)); });
    });
}

void CouchDocumentStore::Get(const std::string& collection, const std::string& id, ReadDone done) {
    _worker.Enqueue([this, collection, id, done = std::move(done)] {
        DocumentsResult result;
        const Answer answer = Call("GET", DatabaseName(collection) + "/" + Escape(id));
        if (answer.ok && IsSuccess(answer.status)) {
            auto parsed = Parse(answer.body);
            if (parsed && parsed->is_object())
                result.documents.push_back(ToDocument(id, *parsed));
            else
                result = {false, "GET answered something that is not a document", {}};
        } else if (!(answer.ok && answer.status == 404)) {  // missing: found nothing
            result = {false, answer.error, {}};
        }
        if (done) Finish([done, r = std::move(result)]() mutable { done(std::move(r)); });
    });
}

// An empty result with a revision means the document exists; an empty result with an empty
// revision means it does not, or its database does not, as both answer 404. Other outcomes return
// an error text.
std::string CouchDocumentStore::Revision(const std::string& db, const std::string& id,
                                         std::string& rev) const {
    rev.clear();
    const Answer answer = Call("GET", db + "/" + Escape(id));
    if (answer.ok && answer.status == 404) return {};
    if (!answer.ok || !IsSuccess(answer.status)) return answer.error;
    auto parsed = Parse(answer.body);
    // Indexing this non-const object with a missing name adds a null member, so an absent revision
    // simply fails the string test.
    if (!parsed || !parsed->is_object() || !(*parsed)["_rev"].is_string())
        return "GET answered a document without a revision";
    rev = (*parsed)["_rev"].get<std::string>();
    return {};
}

std::string CouchDocumentStore::DoSet(const std::string& collection, const Document& document) {
    // Checked before anything is sent, so a document outside the limits costs no request.
    if (auto e = CheckDocument(document, _limits); !e.empty()) return e;
    const std::string db = DatabaseName(collection);
    const std::string path = db + "/" + Escape(document.id);
    Answer answer;
    // The second round serves two cases. In a new collection the revision comes back empty, the
    // PUT answers 404, the database is made and the PUT is repeated. After a 409 the new revision
    // is read and this document replaces the other client's write. A second 409 is returned as an
    // error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string rev;
        if (auto e = Revision(db, document.id, rev); !e.empty()) return e;
        answer = Call("PUT", path, ToJson(document, rev).dump());
        if (answer.ok && answer.status == 404 && attempt == 0) {
            if (auto e = CreateDatabase(db); !e.empty()) return e;
            continue;
        }
        // 409: another write came between our read of the revision and ours.
        if (!(answer.ok && answer.status == 409)) break;
    }
    return answer.ok && IsSuccess(answer.status) ? std::string() : answer.error;
}

// A document that is already gone counts as deleted, whether that shows when its revision is read
// or in the answer to the DELETE.
std::string CouchDocumentStore::DoDelete(const std::string& collection, const std::string& id) {
    if (auto e = CheckDocumentKey(id, _limits); !e.empty()) return e;
    const std::string db = DatabaseName(collection);
    Answer answer;
    // After a conflict the newer revision is read and deleted in its turn; a second conflict ends
    // as an error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string rev;
        if (auto e = Revision(db, id, rev); !e.empty()) return e;
        if (rev.empty()) return {};  // already gone
        answer = Call("DELETE", db + "/" + Escape(id) + "?rev=" + Escape(rev));
        if (answer.ok && answer.status == 404) return {};
        if (!(answer.ok && answer.status == 409)) break;
    }
    return answer.ok && IsSuccess(answer.status) ? std::string() : answer.error;
}

// The write is made even when no callback is given. The success flag in the result is derived from
// the error text being empty.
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

// Walks the collection in id order, each request starting at the last id seen and skipping that
// one row. With a page size of 2 and ids a, b, c, the first page holds a and b; the next starts at
// b, skips it and brings c, and being short it is the last. With only a and b, a second, empty
// page ends the walk.
std::string CouchDocumentStore::ReadAll(const std::string& collection, std::size_t pageSize,
                                        const std::function<void(DocumentPage)>& onPage) {
    const std::string db = DatabaseName(collection);
    // A page size of 0 would bring no rows, and no page could then be shorter than asked for, so
    // the loop would not end.
    if (pageSize == 0) pageSize = 1;
    std::string after;  // the last id of the previous page
    for (bool first = true;; first = false) {
        // Looked at before each request, so closing does not have to wait for the rest of a long
        // collection.
        if (_worker.Stopping()) return "closing";
        std::string path = db + "/_all_docs?include_docs=true&limit=" + std::to_string(pageSize);
        // The start key has to be JSON, so the id is quoted first and then escaped: b is sent as
        // %22b%22.
        if (!first) path += "&skip=1&startkey=" + Escape(json(after).dump());
        const Answer answer = Call("GET", path, {}, kMaxPageBytes);
        // A collection without a database reads as empty: the database is made, and the caller
        // still gets one page marked as the last. Only the first request is treated this way; a
        // 404 later on is an error.
        if (first && answer.ok && answer.status == 404) {
            if (auto e = CreateDatabase(db); !e.empty()) return e;
            onPage({true, {}, {}, true});
            return {};
        }
        if (!answer.ok || !IsSuccess(answer.status)) return answer.error;
        auto parsed = Parse(answer.body);
        if (!parsed || !parsed->is_object() || !(*parsed)["rows"].is_array())
            return "_all_docs answered something that is not a list of documents";
        const json& rows = (*parsed)["rows"];
        DocumentPage page;
        for (const json& row : rows) {
            if (!row.is_object() || !row["id"].is_string()) continue;
            // Remembered before the row may be skipped, so the next page starts after a skipped
            // row too.
            after = row["id"].get<std::string>();
            if (after.rfind("_design/", 0) == 0 || !row["doc"].is_object()) continue;
            page.documents.push_back(ToDocument(after, row["doc"]));
        }
        // Counts the rows received, not the documents kept. A full page from which a design
        // document was dropped would otherwise look like the end.
        page.last = rows.size() < pageSize;
        onPage(std::move(page));
        if (rows.size() < pageSize) return {};
    }
}

// Pages are handed on one by one as they arrive. A failure comes as a final page with the error,
// so the receiver sees an end either way, except when the store is closing: then nothing more is
// sent.
void CouchDocumentStore::ReadPages(const std::string& collection, std::size_t pageSize,
                                   PageDone onPage) {
    _worker.Enqueue([this, collection, pageSize, onPage = std::move(onPage)] {
        auto deliver = [&](DocumentPage page) {
            // The completion takes its own copy of the callback and owns the page, as it may run
            // after this job has returned.
            if (onPage) Finish([onPage, p = std::move(page)]() mutable { onPage(std::move(p)); });
        };
        const std::string error = ReadAll(collection, pageSize, deliver);
        if (!error.empty() && !_worker.Stopping()) deliver({false, error, {}, true});
    });
}

// Works in batches of two requests: one for the current revisions, one that deletes them together.
// A request that fails ends the work at once, leaving earlier batches deleted. A refusal of a
// single document does not stop the others; the first one is reported at the end. An empty list
// sends nothing and succeeds.
std::string CouchDocumentStore::DoDeleteMany(const std::string& collection,
                                             const std::vector<std::string>& ids) {
    const std::string db = DatabaseName(collection);
    std::string firstError;
    for (std::size_t from = 0; from < ids.size(); from += kBatch) {
        if (_worker.Stopping()) return "closing";  // the next visit trims the rest
        const std::size_t to = std::min(ids.size(), from + kBatch);
        json keys = json::array();
        for (std::size_t i = from; i < to; ++i) keys.push_back(ids[i]);
        // The current revisions of the batch, in one request.
        const Answer revs =
            Call("POST", db + "/_all_docs", json{{"keys", keys}}.dump(), kMaxPageBytes);
        if (!revs.ok || !IsSuccess(revs.status)) return revs.error;
        auto parsed = Parse(revs.body);
        if (!parsed || !parsed->is_object() || !(*parsed)["rows"].is_array())
            return "_all_docs answered something that is not a list of revisions";
        json docs = json::array();
        for (const json& row : (*parsed)["rows"]) {
            if (!row.is_object() || !row["id"].is_string() || !row["value"].is_object()) continue;
            const json& value = row["value"];
            // The server still lists a deleted document, with the revision of its deletion, so
            // such rows are passed over.
            if (value.value("deleted", false) || !value["rev"].is_string()) continue;
            docs.push_back({{"_id", row["id"]}, {"_rev", value["rev"]}, {"_deleted", true}});
        }
        // None of this batch is left to delete, but later batches may still hold some.
        if (docs.empty()) continue;
        const Answer bulk =
            Call("POST", db + "/_bulk_docs", json{{"docs", docs}}.dump(), kMaxPageBytes);
        if (!bulk.ok || !IsSuccess(bulk.status)) return bulk.error;
        // The request as a whole can succeed while single documents are refused, so the results
        // are gone through one by one.
        auto results = Parse(bulk.body);
        if (results && results->is_array())
            for (const json& r : *results)
                // A conflict means another client rewrote it meanwhile: theirs stands.
                if (r.is_object() && r.contains("error") && r["error"] != "conflict" &&
                    firstError.empty())
                    firstError = "_bulk_docs refused " + r.value("id", std::string("a document")) +
                                 ": " + r.value("reason", std::string("no reason"));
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

}  // namespace platform
