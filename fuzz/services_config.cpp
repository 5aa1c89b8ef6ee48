// Feeds arbitrary bytes to the reader of services.json, alone and with an address given for
// one run.

#include "services/services_config.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::Folder();  // the quiet log
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)services::ParseServicesConfig(text, nullptr);
    (void)services::ParseServicesConfig(text, "http://127.0.0.1:5984/");
    return 0;
}
