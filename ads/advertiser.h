#pragma once
// One enabled ad network as the mediation layer sees it.

#include "ads/ad_settings_data.h"
#include "ads/ad_types.h"
#include "services/ad_network.h"

namespace tenfold {

struct Advertiser {
    /// The network's adapter, owned by the mediation layer.
    services::AdNetworkAdapter* advertiserScript = nullptr;
    SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
    MediationSettings mediationSettings;
    services::AdPlatformSettings platformSettings;
};

}  // namespace tenfold
