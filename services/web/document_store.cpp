/*
 * Answers document requests from collections held in memory and mirrored to a JSON file. An
 * operation checks its keys, calls Open to have the file loaded, and then works on the map of
 * collections. The changing operations copy the collection, alter it in place and call Write, and
 * put the copy back if Write fails, so memory and file keep agreeing. The work is done inside the
 * call, and only the caller's completion goes through Finish. Helpers report errors as text, where
 * an empty string means success.
 */
#include "services/web/document_store.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "platform/storage.h"

namespace services {
namespace {

// The order of the SQLite store: integers before texts, texts by their bytes.
bool ValueLess(const FieldValue& a, const FieldValue& b) {
    // Past this line both values hold the same type, so 9 sorts before 10 as integers, while "10"
    // sorts before "9" as texts.
    if (a.index() != b.index()) return a.index() < b.index();
    return a < b;
}

}  // namespace

// Construction does not touch the file, so a damaged one shows up only in the first operation that
// reaches Open.
FileDocumentStore::FileDocumentStore(std::filesystem::path file, MainThreadPoster post,
                                     DocumentLimits limits)
    : _file(std::move(file)), _post(std::move(post)), _limits(limits) {}

// Without a poster the completion runs before the operation returns. Callers make this their last
// step, so a completion may call the store again.
void FileDocumentStore::Finish(std::function<void()> completion) {
    if (_post)
        _post(std::move(completion));
    else
        completion();
}

// Returns the error text, or an empty string for a usable key. Open applies the same test to
// collection names in the file.
std::string FileDocumentStore::CheckKey(const std::string& key) const {
    if (key.empty() || !IsAcceptableText(key, _limits.maxKeyCharacters))
        return "invalid collection, id or field name";
    return {};
}

// Loads the file on the first call and repeats that call's outcome on later ones. After a failure
// the operations stop here and never reach Write, which leaves the unreadable file as it was.
std::string FileDocumentStore::Open() {
    if (_opened) return _openError;
    // Set before reading, so a failed load is not tried again by this object.
    _opened = true;
    std::error_code ec;
    // A missing file is an empty store, and the first successful Write creates it.
    if (!std::filesystem::exists(_file, ec)) return {};
    // Loading fills the map as it goes, so a failure in the third collection must also drop the
    // two already read.
    auto fail = [&](const std::string& why) {
        _openError = _file.string() + ": " + why;
        _collections.clear();
        platform::GetLog().Error("Documents: " + _openError);
        return _openError;
    };
    // Checked before the read, so an oversized file is not brought into memory. The limit is
    // 4,194,304 bytes, and a file of just that size still passes. If the size cannot be had,
    // file_size returns the largest value and the file is refused here too.
    if (std::filesystem::file_size(_file, ec) > kMaxFileBytes) return fail("too large");
    std::string error;
    const auto bytes = platform::Storage::ReadFile(_file, &error);
    if (!bytes) return fail(error);
    // With exceptions turned off, bad syntax gives a discarded value, which is not an object, so
    // the next check catches it as well.
    const auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object()) return fail("not a JSON object");
    for (const auto& [name, docs] : json.items()) {
        if (!CheckKey(name).empty() || !docs.is_array()) return fail("damaged collection");
        Collection& collection = _collections[name];
        for (const auto& doc : docs) {
            if (!doc.is_object() || !doc.contains("id") || !doc["id"].is_string() ||
                !doc.contains("fields") || !doc["fields"].is_object())
                return fail("damaged document in " + name);
            Document document{doc["id"].get<std::string>(), {}, {}};
            // A file from before revisions were counted: every document starts at 1.
            document.revision = doc.contains("revision") && doc["revision"].is_string()
                                    ? doc["revision"].get<std::string>()
                                    : "1";
            for (const auto& [field, value] : doc["fields"].items()) {
                // Fractions, booleans, nulls and nested values refuse the whole file. Skipping
                // them would lose them at the next Write.
                if (value.is_number_integer())
                    document.fields[field] = value.get<std::int64_t>();
                else if (value.is_string())
                    document.fields[field] = value.get<std::string>();
                else
                    return fail("damaged field " + field + " in " + name);
            }
            collection.push_back(std::move(document));
        }
    }
    return {};
}

// Writes what the map holds now, so callers change the map first and undo the change when an error
// comes back.
std::string FileDocumentStore::Write() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [name, collection] : _collections) {
        // A collection that lost its last document stays in the map but disappears from the file.
        // Readers see no difference, since an unknown collection also reads as empty.
        if (collection.empty()) continue;
        nlohmann::json docs = nlohmann::json::array();
        for (const Document& d : collection) {
            // Integers become JSON numbers and texts JSON strings, which is how Open tells the two
            // apart again.
            nlohmann::json fields = nlohmann::json::object();
            // Clang 14 lets no lambda capture a structured binding.
            for (const auto& entry : d.fields)
                std::visit([&](const auto& v) { fields[entry.first] = v; }, entry.second);
            docs.push_back({{"id", d.id}, {"revision", d.revision}, {"fields", std::move(fields)}});
        }
        json[name] = std::move(docs);
    }
    const std::string text = json.dump();
    std::string error;
    if (!platform::Storage::WriteFileAtomic(
            _file, std::vector<std::uint8_t>(text.begin(), text.end()), true, &error))
        return error;
    return {};
}

// Sorts and cuts a copy, so the stored order does not change. An unknown collection is an empty
// result, not an error.
DocumentsResult FileDocumentStore::DoQuery(const std::string& collection,
                                           const DocumentQuery& query) {
    if (auto e = CheckKey(collection); !e.empty()) return {false, e, {}};
    if (!query.orderBy.empty())
        if (auto e = CheckKey(query.orderBy); !e.empty()) return {false, e, {}};
    if (auto e = Open(); !e.empty()) return {false, e, {}};
    DocumentsResult result;
    auto it = _collections.find(collection);
    if (it == _collections.end()) return result;
    result.documents = it->second;
    if (!query.orderBy.empty()) {
        const std::string& field = query.orderBy;
        // Descending order swaps the arguments instead of negating the result, so equal values
        // still compare as equal and keep their stored order. With a=2, b without the field and
        // c=5, ascending gives a, c, b and descending gives c, a, b.
        std::stable_sort(result.documents.begin(), result.documents.end(),
                         [&](const Document& a, const Document& b) {
                             auto fa = a.fields.find(field), fb = b.fields.find(field);
                             const bool hasA = fa != a.fields.end(), hasB = fb != b.fields.end();
                             if (hasA != hasB) return hasA;  // without the field: last
                             // Neither document has the field, so they count as equal. This also
                             // keeps the lines below from reading through an end iterator.
                             if (!hasA) return false;
                             return query.descending ? ValueLess(fb->second, fa->second)
                                                     : ValueLess(fa->second, fb->second);
                         });
    }
    // A limit of 0 means no limit. The cut comes after the sort, so a limit of 2 keeps the first
    // two in the requested order.
    if (query.limit > 0 && result.documents.size() > query.limit)
        result.documents.resize(query.limit);
    return result;
}

// The result is taken now, so a Set made before the completion runs does not show in it.
void FileDocumentStore::Query(const std::string& collection, DocumentQuery query, ReadDone done) {
    auto result = DoQuery(collection, query);
    if (done) Finish([done = std::move(done), r = std::move(result)]() mutable { done(r); });
}

// An unknown id or collection succeeds with no documents, so callers must look at the list as well
// as the error.
void FileDocumentStore::Get(const std::string& collection, const std::string& id, ReadDone done) {
    DocumentsResult result;
    if (auto e = CheckKey(collection); !e.empty()) {
        result = {false, e, {}};
    } else if (auto e2 = CheckKey(id); !e2.empty()) {
        result = {false, e2, {}};
    } else if (auto e3 = Open(); !e3.empty()) {
        result = {false, e3, {}};
    } else if (auto it = _collections.find(collection); it != _collections.end()) {
        for (const Document& d : it->second)
            if (d.id == id) result.documents.push_back(d);
    }
    if (done) Finish([done = std::move(done), r = std::move(result)]() mutable { done(r); });
}

void FileDocumentStore::Set(const std::string& collection, Document document, WriteDone done) {
    WriteResult result;
    // Open comes last, so refused input does not cause the file to be read. Integer values have no
    // limit to pass.
    auto check = [&]() -> std::string {
        if (auto e = CheckKey(collection); !e.empty()) return e;
        if (auto e = CheckKey(document.id); !e.empty()) return e;
        for (const auto& [name, value] : document.fields) {
            if (auto e = CheckKey(name); !e.empty()) return e;
            if (const auto* text = std::get_if<std::string>(&value);
                text && !IsAcceptableText(*text, _limits.maxTextCharacters))
                return "field \"" + name + "\" holds text that is too long or not allowed";
        }
        return Open();
    };
    if (std::string e = check(); !e.empty()) {
        result = {false, e};
    } else {
        Collection& docs = _collections[collection];
        auto it = std::find_if(docs.begin(), docs.end(),
                               [&](const Document& d) { return d.id == document.id; });
        // Written to a copy first, so a failed write leaves memory as the file is.
        Collection before = docs;
        // Each rewrite is a new revision: a reader's older one no longer deletes it.
        const long long revision =
            it == docs.end() ? 0 : std::strtoll(it->revision.c_str(), nullptr, 10);
        // Overwrites any revision the caller supplied: a stored "4" becomes "5", and a new id
        // starts at "1".
        document.revision = std::to_string(revision + 1);
        if (it != docs.end())
            *it = std::move(document);
        else
            docs.push_back(std::move(document));
        if (std::string e2 = Write(); !e2.empty()) {
            docs = std::move(before);
            result = {false, e2};
        }
    }
    if (done) Finish([done = std::move(done), result] { done(result); });
}

// Deleting something that is not there succeeds, and the file is rewritten only if a document was
// removed.
void FileDocumentStore::Delete(const std::string& collection, const std::string& id,
                               WriteDone done) {
    WriteResult result;
    std::string e = CheckKey(collection);
    if (e.empty()) e = CheckKey(id);
    if (e.empty()) e = Open();
    if (!e.empty()) {
        result = {false, e};
    } else if (auto it = _collections.find(collection); it != _collections.end()) {
        Collection before = it->second;
        if (std::erase_if(it->second, [&](const Document& d) { return d.id == id; }) > 0)
            if (std::string e2 = Write(); !e2.empty()) {
                it->second = std::move(before);
                result = {false, e2};
            }
    }
    if (done) Finish([done = std::move(done), result] { done(result); });
}

// Handles the whole list with at most one Write. If a and b were read at "1" and "2" and b is now
// at "3", a is removed, b stays and conflicts is 1. An id listed twice is simply not found the
// second time.
void FileDocumentStore::DeleteRead(const std::string& collection,
                                   std::vector<DocumentRevision> read, WriteDone done) {
    WriteResult result;
    std::string e = CheckKey(collection);
    if (e.empty()) e = Open();
    if (!e.empty()) {
        result = {false, e};
    } else if (auto it = _collections.find(collection); it != _collections.end()) {
        Collection before = it->second;
        std::size_t removed = 0;
        for (const DocumentRevision& doc : read) {
            auto found = std::find_if(it->second.begin(), it->second.end(),
                                      [&](const Document& d) { return d.id == doc.id; });
            if (found == it->second.end()) continue;  // already gone
            if (found->revision != doc.revision) {
                ++result.conflicts;  // rewritten since it was read: the newer one stays
                continue;
            }
            it->second.erase(found);
            ++removed;
        }
        // With nothing but conflicts or missing ids there is nothing to write. If the write fails,
        // every document removed in this call comes back.
        if (removed > 0)
            if (std::string e2 = Write(); !e2.empty()) {
                it->second = std::move(before);
                result = {false, e2};
            }
    }
    if (done) Finish([done = std::move(done), result] { done(result); });
}

}  // namespace services
