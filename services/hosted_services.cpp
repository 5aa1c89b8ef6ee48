/*
 * Turns a dependency status into its log name and reads the environment switch for the local
 * services; neither function keeps state.
 */
#include "services/hosted_services.h"

#include <cstdlib>
#include <cstring>

namespace services {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, which C++ lets a cast produce.
    return "UnavailableOther";
}

bool LocalServicesEnabledByEnvironment() {
    const char* value = std::getenv("TENFOLD_SERVICES");
    // Unset, empty or other values leave the services on; the comparison is case-sensitive, so
    // "OFF" does not disable them.
    return !(value && (std::strcmp(value, "off") == 0 || std::strcmp(value, "0") == 0));
}

}  // namespace services
