/*
 * Builds the paths and JSON bodies sent to a CouchDB server and turns its answers into documents,
 * revisions or error texts. It does no network traffic itself: an adapter makes the exchange,
 * wraps it with MakeAnswer and passes the Answer to the matching reader. An empty error string
 * means success throughout. A whole-collection read alternates PagePath and ReadPage over one
 * Listing, which carries the position and the totals from page to page. Answers are parsed through
 * Parse and their members looked up with type checks, because other clients may have written
 * anything.
 */
#include "services/couch_protocol.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/json_bounded.h"

namespace services::couch {
namespace {

using nlohmann::json;

// A member of an object, or null when the value is no object or lacks it: answers are read
// without assuming any member is there (a missing one read through [] is undefined).
const json* Member(const json& value, const char* name) {
    if (!value.is_object()) return nullptr;
    const auto it = value.find(name);
    return it == value.end() ? nullptr : &*it;
}

// The pointer refers into value, so it is valid only while that JSON lives and is not changed.
const std::string* TextMember(const json& value, const char* name) {
    const json* member = Member(value, name);
    return member && member->is_string() ? member->get_ptr<const std::string*>() : nullptr;
}

// The "rows" of a listing answer, or null.
const json* Rows(const std::optional<json>& parsed) {
    if (!parsed) return nullptr;
    const json* rows = Member(*parsed, "rows");
    return rows && rows->is_array() ? rows : nullptr;
}

// JSON's \u escapes of lone UTF-16 surrogates (how JavaScript writes a broken string) would
// fail a whole page; each becomes U+FFFD instead.
std::string MendSurrogates(const std::string& body) {
    if (body.find("\\u") == std::string::npos) return body;
    // Reads four hex digits starting at the given index. It gives -1 when the text ends too soon
    // or a character is no hex digit, so a malformed escape stays as it is for the parser to
    // reject.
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
                // The loop adds one more, so the scan moves 12 characters here and 6 in the single
                // case below.
                i += 11;
            } else {
                out +=
                    (unit >= 0xD800 && unit <= 0xDFFF) ? std::string("\\ufffd") : body.substr(i, 6);
                i += 5;
            }
        }
    }
    return out;
}

}  // namespace

std::optional<json> Parse(const std::string& body) {
    // The nesting is checked on the raw text, before the parser builds any values from it.
    if (!platform::NestsWithin(body)) return std::nullopt;
    try {
        return json::parse(MendSurrogates(body));
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

// Expects a JSON object, which ReadDocument and ReadPage check first. A missing or non-text _rev
// leaves the revision empty, and ReadDeletionsBody later counts such a document as unrevised
// instead of deleting it.
Document ToDocument(const std::string& id, const json& object) {
    Document document{id, {}, {}};
    if (const auto rev = object.find("_rev"); rev != object.end() && rev->is_string())
        document.revision = rev->get<std::string>();
    for (const auto& [name, value] : object.items()) {
        if (!name.empty() && name.front() == '_') continue;
        // Unsigned must be tested first, because is_number_integer is true for unsigned values
        // too. 9223372036854775807 still fits a signed field; 9223372036854775808 would not, so
        // its name goes to unreadable.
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
            // Fractions, booleans, null, arrays and nested objects end up here. Only the name is
            // kept, not the value.
            document.unreadable.push_back(name);
        }
    }
    return document;
}

// "High-Scores" becomes "high_scores", "2024" becomes "c2024" and an empty name becomes "c". The
// characters are taken as unsigned because the ctype functions are undefined for negative values.
std::string DatabaseName(std::string_view collection) {
    std::string name;
    for (const unsigned char c : collection)
        name += std::isalnum(c) ? static_cast<char>(std::tolower(c)) : '_';
    if (name.empty() || !std::islower(static_cast<unsigned char>(name.front()))) name = "c" + name;
    return name;
}

std::string Escape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The high four bits give the first digit and the low four the second: '/' is 0x2F, so
            // it becomes %2F and cannot split a document id into two path segments.
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool IsSuccess(long status) {
    return status >= 200 && status < 300;
}

std::string RootUrl(std::string url) {
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

// The error is never empty for a failed exchange or a status outside 2xx. Readers rely on this,
// since they return it directly and an empty text would pass for success.
Answer MakeAnswer(const std::string& method, bool ok, long status, std::string body,
                  const std::string& failure) {
    Answer answer{ok, status, std::move(body), {}};
    if (!ok) {
        answer.error =
            method + " failed: " + (failure.empty() ? "no answer from the server" : failure);
    } else if (!IsSuccess(status)) {
        std::string reason;
        // The server's "reason" is preferred to its shorter "error". A 404 with the reason
        // "missing" reads "GET answered 404: missing". A body that is not JSON just leaves the
        // status, and the cut at 200 characters keeps log lines short.
        if (auto parsed = Parse(answer.body)) {
            if (const std::string* r = TextMember(*parsed, "reason"))
                reason = *r;
            else if (const std::string* e = TextMember(*parsed, "error"))
                reason = *e;
        }
        answer.error = method + " answered " + std::to_string(status) +
                       (reason.empty() ? "" : ": " + reason.substr(0, 200));
    }
    return answer;
}

// A 412 carries an error text from MakeAnswer, but it is ignored here because the database is
// there, which is all the caller needs.
std::string CreateDatabaseError(const Answer& answer) {
    if (answer.ok && (IsSuccess(answer.status) || answer.status == 412)) return {};
    return answer.error;
}

std::string DocumentPath(const std::string& db, const std::string& id) {
    return db + "/" + Escape(id);
}

std::string DocumentBody(const Document& document, const std::string& rev) {
    json object = json::object();
    object["_id"] = document.id;
    // Without _rev the server takes the PUT as a new document, and answers 409 if one already
    // exists.
    if (!rev.empty()) object["_rev"] = rev;
    for (const auto& [name, value] : document.fields) {
        // A copy: lambdas capturing structured bindings are C++20 that not every compiler takes.
        const std::string& field = name;
        std::visit([&object, &field](const auto& v) { object[field] = v; }, value);
    }
    return object.dump();
}

DocumentsResult ReadDocument(const std::string& id, const Answer& answer) {
    DocumentsResult result;
    if (answer.ok && IsSuccess(answer.status)) {
        auto parsed = Parse(answer.body);
        if (parsed && parsed->is_object())
            result.documents.push_back(ToDocument(id, *parsed));
        else
            result = {false, "GET answered something that is not a document", {}};
    } else if (!(answer.ok && answer.status == 404)) {  // missing: found nothing
        result = {false, answer.error, {}};
    }
    return result;
}

// rev is cleared first and set only at the end, so a failure cannot leave an old revision in it.
// The 404 test has to come before the general status test, which would report a missing document
// as an error.
std::string ReadRevision(const Answer& answer, std::string& rev) {
    rev.clear();
    if (answer.ok && answer.status == 404) return {};
    if (!answer.ok || !IsSuccess(answer.status)) return answer.error;
    const auto parsed = Parse(answer.body);
    const std::string* current = parsed ? TextMember(*parsed, "_rev") : nullptr;
    if (!current) return "GET answered a document without a revision";
    rev = *current;
    return {};
}

std::string PagePath(const std::string& db, std::size_t pageSize, const Listing& listing) {
    std::string path = db + "/_all_docs?include_docs=true&limit=" + std::to_string(pageSize);
    // startkey is inclusive, so skip=1 steps over the row that ended the previous page. The key
    // must be JSON, so the id is quoted before it is escaped: a b becomes %22a%20b%22.
    if (!listing.first) path += "&skip=1&startkey=" + Escape(json(listing.after).dump());
    return path;
}

// Call it with the same listing and page size that PagePath was given. Any returned text ends the
// read, and the listing must not be used to go on after it.
std::string ReadPage(const Answer& answer, std::size_t pageSize, DocumentPage& page,
                     Listing& listing) {
    page = {};
    if (!answer.ok || !IsSuccess(answer.status)) return answer.error;
    // The totals are checked before parsing, so an answer that goes over the bound costs no parse.
    // The hundredth page is still read; the next one is refused.
    ++listing.pages;
    listing.bytes += answer.body.size();
    if (listing.pages > kMaxPages || listing.bytes > kMaxListingBytes)
        return "_all_docs goes on past " + std::to_string(kMaxPages) + " pages or " +
               std::to_string(kMaxListingBytes / (1024 * 1024)) + " MB";
    const auto parsed = Parse(answer.body);
    const json* rows = Rows(parsed);
    if (!rows) return "_all_docs answered something that is not a list of documents";
    const std::string before = listing.after;
    bool listed = false;
    for (const json& row : *rows) {
        // Rows of documents that are gone ("error": "not_found", "doc": null, a deleted
        // value) and rows of other shapes are no documents.
        const std::string* id = TextMember(row, "id");
        if (!id || Member(row, "error")) continue;
        // The position moves before design documents are filtered out, so a full page of nothing
        // but design documents still counts as progress.
        listing.after = *id;
        listed = true;
        const json* doc = Member(row, "doc");
        if (id->rfind("_design/", 0) == 0 || !doc || !doc->is_object()) continue;
        page.documents.push_back(ToDocument(*id, *doc));
    }
    // Counts raw rows, not the documents kept: with a page size of 1000, a page of 1000 rows that
    // yields 990 documents is still full and another page follows.
    page.last = rows->size() < pageSize;
    listing.first = false;
    if (page.last) return {};
    // A full page must end past where the last one did, or the listing never ends.
    const bool loops =
        !listed || listing.after == before ||
        std::find(listing.ends.begin(), listing.ends.end(), listing.after) != listing.ends.end();
    if (loops) return "_all_docs does not move on from \"" + before.substr(0, 64) + "\"";
    listing.ends.push_back(listing.after);
    return {};
}

// Needs to to be at most ids.size(). The ids "a" and "b" give {"keys":["a","b"]}.
std::string RevisionsBody(const std::vector<std::string>& ids, std::size_t from, std::size_t to) {
    json keys = json::array();
    for (std::size_t i = from; i < to; ++i) keys.push_back(ids[i]);
    return json{{"keys", keys}}.dump();
}

// An empty body together with an empty error means there is nothing to delete, so the caller must
// check the body before posting it.
std::string DeletionsBody(const Answer& revisions, std::string& body) {
    body.clear();
    if (!revisions.ok || !IsSuccess(revisions.status)) return revisions.error;
    const auto parsed = Parse(revisions.body);
    const json* rows = Rows(parsed);
    if (!rows) return "_all_docs answered something that is not a list of revisions";
    json docs = json::array();
    for (const json& row : *rows) {
        // A key that is gone answers {"key": ..., "error": "not_found"}: nothing to delete.
        const std::string* id = TextMember(row, "id");
        const json* value = Member(row, "value");
        if (!id || Member(row, "error") || !value) continue;
        // The server still lists a deleted document when asked for it by key, with a revision and
        // "deleted": true. Deleting it again would be pointless.
        const json* deleted = Member(*value, "deleted");
        const std::string* rev = TextMember(*value, "rev");
        if ((deleted && deleted->is_boolean() && deleted->get<bool>()) || !rev) continue;
        docs.push_back({{"_id", *id}, {"_rev", *rev}, {"_deleted", true}});
    }
    if (!docs.empty()) body = json{{"docs", docs}}.dump();
    return {};
}

// Unlike DeletionsBody, this sends the revision seen at reading time, so a document rewritten
// since then gives a conflict and survives. unrevised is added to, not reset, which lets the
// caller sum over batches.
std::string ReadDeletionsBody(const std::vector<DocumentRevision>& read, std::size_t from,
                              std::size_t to, std::size_t& unrevised) {
    json docs = json::array();
    for (std::size_t i = from; i < to; ++i) {
        // Without the revision it was read at, a document cannot be deleted as it was read.
        if (read[i].revision.empty()) {
            ++unrevised;
            continue;
        }
        docs.push_back({{"_id", read[i].id}, {"_rev", read[i].revision}, {"_deleted", true}});
    }
    return docs.empty() ? std::string() : json{{"docs", docs}}.dump();
}

// Only entries with the error "conflict" count; the status is left for the caller to check.
std::size_t BulkConflicts(const Answer& answer) {
    std::size_t conflicts = 0;
    const auto results = Parse(answer.body);
    if (results && results->is_array())
        for (const json& r : *results)
            if (const json* error = Member(r, "error");
                error && error->is_string() && *error == "conflict")
                ++conflicts;
    return conflicts;
}

std::string BulkError(const Answer& answer) {
    if (!answer.ok || !IsSuccess(answer.status)) return answer.error;
    const auto results = Parse(answer.body);
    if (results && results->is_array())
        for (const json& r : *results) {
            const json* error = Member(r, "error");
            // A conflict means another client rewrote it meanwhile: theirs stands.
            if (!error || (error->is_string() && *error == "conflict")) continue;
            const std::string* id = TextMember(r, "id");
            const std::string* reason = TextMember(r, "reason");
            return "_bulk_docs refused " + (id ? id->substr(0, 64) : std::string("a document")) +
                   ": " + (reason ? reason->substr(0, 200) : std::string("no reason"));
        }
    return {};
}

void OrderAndLimit(std::vector<Document>& documents, const DocumentQuery& query) {
    // A stable sort keeps documents with equal keys in the order they were read.
    if (!query.orderBy.empty()) {
        auto key = [&](const Document& d) -> const FieldValue* {
            auto it = d.fields.find(query.orderBy);
            return it == d.fields.end() ? nullptr : &it->second;
        };
        std::stable_sort(documents.begin(), documents.end(),
                         [&](const Document& a, const Document& b) {
                             const FieldValue* x = key(a);
                             const FieldValue* y = key(b);
                             // Two documents without the field compare as equal, and one with it
                             // comes before one without. This holds in descending order as well,
                             // because the direction is applied only when both have a value.
                             if (!x || !y) return x && !y;  // without the field: last
                             return query.descending ? *y < *x : *x < *y;
                         });
    }
    // Cut only after sorting, so the first documents of the requested order remain. A limit of 0
    // means no limit.
    if (query.limit > 0 && documents.size() > query.limit) documents.resize(query.limit);
}

}  // namespace services::couch
