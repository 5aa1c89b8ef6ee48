#pragma once
// The embedded document database of the web build: the documents as one JSON file in the data
// folder ("documents.json"), which the browser keeps in IndexedDB. Read on first use, rewritten
// whole (atomically) after every change; the page is single-threaded, so completions are posted
// to the main thread's queue rather than run inside the call.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "services/document_store.h"

namespace services {

class FileDocumentStore final : public DocumentStore {
public:
    /// The largest file it reads; a larger one is refused like a damaged one.
    static constexpr std::uintmax_t kMaxFileBytes = 4 << 20;

    FileDocumentStore(std::filesystem::path file, MainThreadPoster post,
                      DocumentLimits limits = {});

    /// Reads a collection (see DocumentQuery).
    void Query(const std::string& collection, DocumentQuery query, ReadDone done) override;
    /// Reads one document.
    void Get(const std::string& collection, const std::string& id, ReadDone done) override;
    /// Replaces a whole document; refuses keys and texts outside the limits.
    void Set(const std::string& collection, Document document, WriteDone done) override;
    /// Removes a document.
    void Delete(const std::string& collection, const std::string& id, WriteDone done) override;
    /// Removes the documents still at the revision read (the file counts each rewrite).
    void DeleteRead(const std::string& collection, std::vector<DocumentRevision> read,
                    WriteDone done) override;

    const std::filesystem::path& File() const { return _file; }

private:
    // Documents in stored order: a new id goes last, a replaced one keeps its place.
    using Collection = std::vector<Document>;
    std::string Open();
    std::string Write();
    std::string CheckKey(const std::string& key) const;
    void Finish(std::function<void()> completion);
    DocumentsResult DoQuery(const std::string& collection, const DocumentQuery& query);

    std::filesystem::path _file;
    MainThreadPoster _post;
    DocumentLimits _limits;
    bool _opened = false;
    std::string _openError;  // a file that could not be read is never overwritten
    std::map<std::string, Collection> _collections;
};

}  // namespace services
