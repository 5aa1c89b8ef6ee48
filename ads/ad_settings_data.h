#pragma once
// The built-in ad settings record ("AdSettingsData") and the parsers of both settings formats.
// Parsing is bounded and checked: a wrong shape or an out-of-range value rejects the whole text.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ad_types.h"

namespace tenfold {

/// One network of the built-in record.
struct AdvertiserEntry {
    SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
    bool useSDK = false;
    /// Ids and switches of the network, handed to its adapter unread.
    std::map<std::string, std::string> platformSettings;
};

struct AdSettingsData {
    std::vector<MediationSettings> mediationSettings;
    std::vector<AdvertiserEntry> advertisers;
    bool debugMode = false;
    SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
    SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
    SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
    /// Where the settings file is downloaded from; empty: no download.
    std::string externalFileUrl;
    /// Page the game-over connectivity test fetches; empty: no test, no connection.
    std::string connectionTestUrl;
};

/// Most entries either list may hold.
inline constexpr std::size_t kMaxAdvertiserEntries = 32;

/// Parses the `AdOrder` JSON layout; nothing when the text is not in that format.
std::optional<AdOrder> ParseAdOrder(std::string_view text);
/// Parses the built-in record; nothing when it is not in its format.
std::optional<AdSettingsData> ParseAdSettingsData(std::string_view text);

}  // namespace tenfold
