// Feeds arbitrary bytes to every reader of a CouchDB server's answers: a listing page (twice,
// as a listing that goes on), the revisions of a batch, a _bulk_docs answer, one document, and
// a refusal's reason.

#include <cstddef>
#include <cstdint>
#include <string>

#include "services/couch_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace couch = services::couch;
    const std::string body(reinterpret_cast<const char*>(data), size);
    const couch::Answer ok = couch::MakeAnswer("GET", true, 200, body);
    services::DocumentPage page;
    couch::Listing listing;
    for (int i = 0; i < 2; ++i)
        if (!couch::ReadPage(ok, 2, page, listing).empty()) break;
    std::string deletions;
    (void)couch::DeletionsBody(ok, deletions);
    (void)couch::BulkError(couch::MakeAnswer("POST", true, 201, body));
    (void)couch::ReadDocument("1", ok);
    std::string rev;
    (void)couch::ReadRevision(ok, rev);
    (void)couch::MakeAnswer("PUT", true, 403, body).error;
    return 0;
}
