/*
 * Reads TENFOLD_NETWORK on every call; unset or any other spelling, even "OFF", counts as online.
 */
#include "services/ad_network.h"

#include <cstdlib>
#include <string_view>

namespace services {

bool NetworkOnlineByEnvironment() {
    const char* value = std::getenv("TENFOLD_NETWORK");
    if (!value) return true;
    const std::string_view v(value);
    return !(v == "offline" || v == "off" || v == "0");
}

}  // namespace services
