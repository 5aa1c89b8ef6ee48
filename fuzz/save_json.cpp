// Feeds arbitrary bytes to the save tool's JSON reader. Whatever it accepts must survive the
// trip through the save file unchanged: written, read back and printed, it is the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/game_data.h"
#include "core/game_data_json.h"
#include "core/game_data_nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    tenfold::GameData record = tenfold::GameData::Blank();
    if (!tenfold::GameDataFromJson(text, record)) return 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!tenfold::SerializeGameData(record, bytes, &error)) {
        // Only names too long for the format may be refused, and JSON input cannot hold one.
        std::abort();
    }
    tenfold::GameData back = tenfold::GameData::Blank();
    if (tenfold::DecodeGameData(bytes, back, &error) != tenfold::DecodeStatus::Ok) std::abort();
    // Broken UTF-8 in a name is printed as U+FFFD, as .NET reads it; compare what is printed.
    const std::string printed = tenfold::GameDataToJson(back);
    if (!(back == record) && printed != tenfold::GameDataToJson(record)) std::abort();
    tenfold::GameData again = tenfold::GameData::Blank();
    if (!tenfold::GameDataFromJson(printed, again) || tenfold::GameDataToJson(again) != printed)
        std::abort();
    return 0;
}
