// Feeds arbitrary bytes to the reader of remote_config.json, through a whole fetch.

#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_folder.h"
#include "services/remote_config_local.h"

// The input becomes the config file first, then one config object takes defaults, a fetch and an
// activation before two of the default keys are read back.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Place("remote_config.json", data, size);
    services::LocalRemoteConfig config(fuzz::Folder(), true, {});
    config.SetDefaultsAsync({{"Target1_x", std::int64_t{1}},
                             {"Is_Hide_All_Ads", false},
                             {"Show_Ads_After_Milliseconds", std::int64_t{60000}}},
                            [](const services::TaskResult&) {});
    // The callbacks drop their results, so the two reads below run whether the file was accepted
    // or refused.
    config.FetchAsync(0, [](const services::TaskResult&) {});
    config.ActivateAsync([](const services::TaskResult&, bool) {});
    (void)config.GetInt64("Target1_x");
    (void)config.GetBool("Is_Hide_All_Ads");
    return 0;
}
