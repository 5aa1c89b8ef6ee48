// Feeds arbitrary bytes to the reader of prefs.json.

#include "platform/prefs.h"

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const platform::Prefs prefs(fuzz::Place("prefs.json", data, size));
    (void)prefs.GetInt("RemoveAds", 0);
    (void)prefs.HasKey("UserConsent");
    return 0;
}
