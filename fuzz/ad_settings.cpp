// Feeds arbitrary bytes to the parser of the built-in ad settings record.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/ad_settings_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)tenfold::ParseAdSettingsData(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
