// Feeds arbitrary bytes to the reader of push messages dropped in the inbox.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/desktop/local_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    bool endedEarly = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto message = services::ParsePushMessage(text, &reason, &endedEarly)) {
        // What the game logs of it.
        std::size_t total = message->notification.title.size() + message->link.size();
        for (const auto& [key, value] : message->data) total += key.size() + value.size();
        (void)total;
    }
    return 0;
}
