// Feeds arbitrary bytes to the NRBF reader and the save-record decoder.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/game_data.h"
#include "core/game_data_nrbf.h"
#include "nrbf/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    if (auto graph = nrbf::Parse(bytes, &error)) {
        // Walk what was read, as a consumer would.
        for (const auto& o : graph->objects) {
            // A run of nulls may stand for 2^31 elements; a few thousand show the walk works.
            auto cursor = graph->Elements(o);
            for (int i = 0; i < 4096 && cursor.Next(); ++i) {
            }
            if (o.kind == nrbf::ObjectKind::PrimitiveArray && o.length > 0)
                (void)graph->PrimitiveElement(o, o.length - 1);
        }
    }
    tenfold::GameData record = tenfold::GameData::Blank();
    (void)tenfold::DecodeGameData(bytes, record, &error);
    return 0;
}
