#pragma once
// The ad mediation's settings: which networks serve which ad kind, in what order or weight.

#include <cstdint>
#include <string>
#include <vector>

namespace tenfold {

enum class SupportedAdvertisers {
    Admob = 0,
    Vungle = 1,
    AdColony = 2,
    Chartboost = 3,
    Corvada = 4,
    Heyzap = 5,
    AppLovin = 6,
    Facebook = 7,
    MoPub = 8,
    IronSource = 9
};
inline constexpr int kSupportedAdvertiserCount = 10;

enum class SupportedAdTypes { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };
enum class SupportedMediation { OrderMediation = 0, PercentMediation = 1 };
enum class UserConsent { Unset = 0, Accept = 1, Deny = 2 };

/// One network's place for one ad kind; 0 means it does not serve that kind.
struct AdTypeSettings {
    SupportedAdTypes adType = SupportedAdTypes::None;
    std::int32_t orderAndroid = 0;
    std::int32_t orderiOS = 0;
    std::int32_t orderWindows = 0;
    std::int32_t weightAndroid = 0;
    std::int32_t weightiOS = 0;
    std::int32_t weightWindows = 0;
};

struct MediationSettings {
    SupportedAdvertisers advertiser = SupportedAdvertisers::Admob;
    std::string advertiserName;
    AdTypeSettings bannerSettings;
    AdTypeSettings interstitialSettings;
    AdTypeSettings rewardedSettings;
};

/// The downloaded settings file.
struct AdOrder {
    SupportedMediation bannerMediation = SupportedMediation::OrderMediation;
    SupportedMediation interstitialMediation = SupportedMediation::OrderMediation;
    SupportedMediation rewardedMediation = SupportedMediation::OrderMediation;
    std::vector<MediationSettings> advertisers;
};

/// The name of a mediation mode, for logs.
const char* MediationName(SupportedMediation mode);
/// The name of a consent answer, for logs.
const char* ConsentName(UserConsent consent);

}  // namespace tenfold
