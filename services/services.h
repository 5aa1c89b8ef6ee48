#pragma once
// The bundle of outside-world services, installed once at start; tests install fakes.

#include <memory>

#include "services/ad_network.h"
#include "services/hosted_services.h"
#include "services/http_client.h"
#include "services/in_app_review.h"

namespace services {

struct Services {
    /// Hosted services (dependency check, analytics, messaging); the local default if unset.
    std::unique_ptr<HostedServices> hosted;
    /// Makes the ad network adapters; the simulated networks if unset.
    std::unique_ptr<AdNetworkProvider> adNetworks;
    /// Web requests; the build's own client if unset.
    std::unique_ptr<HttpClient> http;
    /// The store's in-app review; the desktop stand-in if unset.
    std::unique_ptr<InAppReview> inAppReview;
};

/// The installed bundle; the embedded defaults (in the platform's data folder) on first use.
Services& Current();
/// Installs a bundle, returning the previous one. Members left empty get the defaults.
std::unique_ptr<Services> Install(std::unique_ptr<Services> bundle);

/// The members whose completions come home to the main thread.
struct MainThreadMembers {
    std::unique_ptr<HostedServices> hosted;
    std::unique_ptr<InAppReview> inAppReview;
};
/// Installs the build's own hosted services and in-app review, handing their completions to
/// `post` (the engine's queue), and returns the ones replaced. The app and the test harness
/// install them this way, so tests see completions arrive as the game does.
MainThreadMembers InstallMainThreadServices(MainThreadPoster post);
/// Puts back what InstallMainThreadServices replaced; the outgoing services finish first.
void RestoreMainThreadServices(MainThreadMembers previous);

// Short ways to reach the members.
inline HostedServices& GetHosted() {
    return *Current().hosted;
}
inline AdNetworkProvider& GetAdNetworks() {
    return *Current().adNetworks;
}
inline HttpClient& GetHttp() {
    return *Current().http;
}
inline InAppReview& GetInAppReview() {
    return *Current().inAppReview;
}

}  // namespace services
