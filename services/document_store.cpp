/*
 * Checks and repairs text for document stores and supplies default behaviour behind their shared
 * interface. The text functions walk UTF-8 through Decode, and the key and document checks build
 * on IsAcceptableText. ReadPages and DeleteMany are built from a store's own Query and Delete, so
 * a store gets them by implementing those, while DeleteRead refuses. The unavailable store answers
 * each operation with its fixed reason, through its poster if it has one.
 */
#include "services/document_store.h"

#include <memory>

#include "platform/utf8.h"

namespace services {
namespace {

// Decodes one code point at `i`, advancing it; nothing on a malformed sequence.
std::optional<char32_t> Decode(std::string_view s, std::size_t& i) {
    const auto c = platform::DecodeUtf8(s, i);
    // On failure `i` stays where it was, and CleanText relies on that to step over the bad byte
    // itself.
    if (!c) return std::nullopt;
    i += c->length;
    return c->codePoint;
}

}  // namespace

std::optional<std::size_t> Utf8Characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count)
        if (!Decode(text, i)) return std::nullopt;
    return count;
}

// Empty text passes, so CheckDocumentKey has to refuse an empty key on its own.
bool IsAcceptableText(std::string_view text, std::size_t maxCharacters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto cp = Decode(text, i);
        if (!cp || *cp < 0x20 || (*cp >= 0x7F && *cp <= 0x9F)) return false;
    }
    return count <= maxCharacters;
}

std::string CheckDocumentKey(const std::string& key, const DocumentLimits& limits) {
    // A leading underscore is reserved for the stores' own fields.
    if (key.empty() || key.front() == '_' || !IsAcceptableText(key, limits.maxKeyCharacters))
        return "invalid collection, id or field name";
    return {};
}

std::string CheckDocument(const Document& document, const DocumentLimits& limits) {
    if (auto e = CheckDocumentKey(document.id, limits); !e.empty()) return e;
    for (const auto& [name, value] : document.fields) {
        if (auto e = CheckDocumentKey(name, limits); !e.empty()) return e;
        // get_if gives null for an integer, so only strings are measured; `unreadable` and
        // `revision` are not checked.
        if (const auto* text = std::get_if<std::string>(&value);
            text && !IsAcceptableText(*text, limits.maxTextCharacters))
            return "field \"" + name + "\" holds text that is too long or not allowed";
    }
    return {};
}

std::string CleanText(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < maxCharacters;) {
        const std::size_t start = i;
        const auto cp = Decode(text, i);
        if (!cp) {
            out += "\xEF\xBF\xBD";
            // Decode did not advance, so one byte is skipped per replacement: two stray bytes give
            // two U+FFFD, both counted.
            ++i;
        } else if (*cp < 0x20 || (*cp >= 0x7F && *cp <= 0x9F)) {
            // Decode has already moved past the character, and leaving it uncounted keeps it from
            // using up room: "a", a control character and "b" with a limit of 2 give "ab".
            continue;
        } else {
            out.append(text.substr(start, i - start));
        }
        ++count;
    }
    return out;
}

void DocumentStore::ReadPages(const std::string& collection, std::size_t, PageDone onPage) {
    Query(collection, {}, [onPage = std::move(onPage)](DocumentsResult r) {
        onPage({r.ok, std::move(r.error), std::move(r.documents), true});
    });
}

void DocumentStore::DeleteMany(const std::string& collection, std::vector<std::string> ids,
                               WriteDone done) {
    if (ids.empty()) {
        if (done) done({});
        return;
    }
    // The first failure is reported once every deletion has finished.
    struct Tally {
        std::size_t left;
        WriteResult result;
        WriteDone done;
    };
    // The full count is set before the first Delete because a store may complete inside that call;
    // counting up along the way could reach zero early and call `done` too soon.
    auto tally = std::make_shared<Tally>(Tally{ids.size(), {}, std::move(done)});
    for (const auto& id : ids)
        Delete(collection, id, [tally](WriteResult r) {
            if (!r.ok && tally->result.ok) tally->result = std::move(r);
            // The tally has no lock and relies on completions running one at a time, as they do on
            // the main thread.
            if (--tally->left == 0 && tally->done) tally->done(tally->result);
        });
}

void DocumentStore::DeleteRead(const std::string&, std::vector<DocumentRevision>, WriteDone done) {
    if (done) done({false, "this store cannot delete a document as it was read"});
}

void UnavailableDocumentStore::Run(std::function<void()> task) const {
    if (_post)
        _post(std::move(task));
    else
        task();
}

void UnavailableDocumentStore::Query(const std::string&, DocumentQuery, ReadDone done) {
    // The reason is copied into the task, so a posted answer does not need the store to outlive
    // it.
    if (done) Run([done = std::move(done), r = _reason] { done({false, r, {}}); });
}

void UnavailableDocumentStore::Get(const std::string&, const std::string&, ReadDone done) {
    if (done) Run([done = std::move(done), r = _reason] { done({false, r, {}}); });
}

void UnavailableDocumentStore::Set(const std::string&, Document, WriteDone done) {
    if (done) Run([done = std::move(done), r = _reason] { done({false, r}); });
}

void UnavailableDocumentStore::Delete(const std::string&, const std::string&, WriteDone done) {
    if (done) Run([done = std::move(done), r = _reason] { done({false, r}); });
}

DocumentStore& HostedServices::GetDocuments() {
    // Services without a database: every operation fails, completing where it is called.
    static UnavailableDocumentStore none({}, "no document database");
    return none;
}

}  // namespace services
