/*
 * Turns the two JSON settings texts into typed records, all or nothing. ParseObject limits the
 * size and demands a top-level object, then small readers pull out one key each and return false
 * at the first missing, mistyped or out-of-range value. The readers may leave their output half
 * filled when they fail, so both parsers fill a local record and return it only once everything
 * has passed. Keys that no reader asks for are ignored.
 */
#include "ads/ad_settings_data.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/json_bounded.h"

namespace tenfold {
namespace {

using nlohmann::json;

// The settings texts are small; anything larger is not ours.
constexpr std::size_t kMaxTextBytes = 64 * 1024;
// Applies to one string value, and also to each key inside platformSettings.
constexpr std::size_t kMaxStringBytes = 2048;

// Both bounds are inclusive, and out is written only on success. A number with a fraction, such as
// 1.0, is not an integer here and is refused.
bool ReadInt(const json& object, const char* name, std::int64_t lo, std::int64_t hi,
             std::int64_t& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return false;
    const std::int64_t value = it->get<std::int64_t>();
    // A value above the signed 64-bit maximum would wrap in the signed read: 18446744073709551615
    // becomes -1, which lies inside the int32 range. Comparing the unsigned form with hi catches
    // it. The cast of hi needs hi to be zero or more, as it is for the callers here.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
        return false;
    if (value < lo || value > hi) return false;
    out = value;
    return true;
}

bool ReadInt32(const json& object, const char* name, std::int32_t& out) {
    std::int64_t v = 0;
    if (!ReadInt(object, name, std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), v))
        return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

// Needs an enum numbered from 0 without gaps, since any number from 0 to count - 1 is cast
// unchecked. A count of 10 accepts 0 to 9.
template <class E>
bool ReadEnum(const json& object, const char* name, int count, E& out) {
    std::int64_t v = 0;
    if (!ReadInt(object, name, 0, count - 1, v)) return false;
    out = static_cast<E>(v);
    return true;
}

bool ReadString(const json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return false;
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > kMaxStringBytes) return false;
    out = text;
    return true;
}

bool ReadTypeSettings(const json& object, const char* name, AdTypeSettings& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_object()) return false;
    // The 4 covers None to Rewarded and must grow with SupportedAdTypes. All seven keys are
    // required, even those for other platforms.
    return ReadEnum(*it, "adType", 4, out.adType) &&
           ReadInt32(*it, "orderAndroid", out.orderAndroid) &&
           ReadInt32(*it, "orderiOS", out.orderiOS) &&
           ReadInt32(*it, "orderWindows", out.orderWindows) &&
           ReadInt32(*it, "weightAndroid", out.weightAndroid) &&
           ReadInt32(*it, "weightiOS", out.weightiOS) &&
           ReadInt32(*it, "weightWindows", out.weightWindows);
}

bool ReadMediationSettings(const json& object, MediationSettings& out) {
    return object.is_object() &&
           ReadEnum(object, "advertiser", kSupportedAdvertiserCount, out.advertiser) &&
           ReadString(object, "advertiserName", out.advertiserName) &&
           ReadTypeSettings(object, "bannerSettings", out.bannerSettings) &&
           ReadTypeSettings(object, "interstitialSettings", out.interstitialSettings) &&
           ReadTypeSettings(object, "rewardedSettings", out.rewardedSettings);
}

// An empty array is valid and gives an empty list. Entries are appended as they pass, so a bad
// third entry leaves two in out; the callers then drop the whole record.
bool ReadMediationList(const json& object, const char* name, std::vector<MediationSettings>& out) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_array() || it->size() > kMaxAdvertiserEntries) return false;
    for (const json& entry : *it) {
        MediationSettings settings;
        if (!ReadMediationSettings(entry, settings)) return false;
        out.push_back(std::move(settings));
    }
    return true;
}

// A template because AdOrder and AdSettingsData carry the same three mode fields but share no base
// type.
template <class T>
bool ReadModes(const json& object, T& out) {
    return ReadEnum(object, "bannerMediation", 2, out.bannerMediation) &&
           ReadEnum(object, "interstitialMediation", 2, out.interstitialMediation) &&
           ReadEnum(object, "rewardedMediation", 2, out.rewardedMediation);
}

std::optional<json> ParseObject(std::string_view text) {
    // The length is tested before parsing, so an oversized text costs no parsing work.
    if (text.empty() || text.size() > kMaxTextBytes) return std::nullopt;
    auto doc = platform::ParseBoundedJson(text);
    if (!doc || !doc->is_object()) return std::nullopt;
    return doc;
}

bool ReadEntry(const json& object, AdvertiserEntry& out) {
    if (!object.is_object() ||
        !ReadEnum(object, "advertiser", kSupportedAdvertiserCount, out.advertiser))
        return false;
    const auto use = object.find("useSDK");
    // Only a JSON true or false passes; 0 or 1 rejects the entry.
    if (use == object.end() || !use->is_boolean()) return false;
    out.useSDK = use->get<bool>();
    const auto settings = object.find("platformSettings");
    // The platformSettings key is optional, and the map then stays empty. When present, it must be
    // an object whose values are all strings.
    if (settings == object.end()) return true;
    if (!settings->is_object() || settings->size() > kMaxAdvertiserEntries) return false;
    for (const auto& [key, value] : settings->items()) {
        if (!value.is_string() || key.size() > kMaxStringBytes) return false;
        const auto& text = value.get_ref<const std::string&>();
        if (text.size() > kMaxStringBytes) return false;
        out.platformSettings[key] = text;
    }
    return true;
}

}  // namespace

const char* MediationName(SupportedMediation mode) {
    return mode == SupportedMediation::PercentMediation ? "PercentMediation" : "OrderMediation";
}

const char* ConsentName(UserConsent consent) {
    switch (consent) {
        case UserConsent::Accept:
            return "Accept";
        case UserConsent::Deny:
            return "Deny";
        case UserConsent::Unset:
            break;
    }
    // Reached for Unset and also for a number outside the enum.
    return "Unset";
}

std::optional<AdOrder> ParseAdOrder(std::string_view text) {
    const auto doc = ParseObject(text);
    if (!doc) return std::nullopt;
    AdOrder order;
    if (!ReadModes(*doc, order) || !ReadMediationList(*doc, "advertisers", order.advertisers))
        return std::nullopt;
    return order;
}

std::optional<AdSettingsData> ParseAdSettingsData(std::string_view text) {
    const auto doc = ParseObject(text);
    if (!doc) return std::nullopt;
    AdSettingsData data;
    if (!ReadModes(*doc, data) ||
        !ReadMediationList(*doc, "mediationSettings", data.mediationSettings))
        return std::nullopt;
    const auto debug = doc->find("debugMode");
    if (debug == doc->end() || !debug->is_boolean()) return std::nullopt;
    data.debugMode = debug->get<bool>();
    if (!ReadString(*doc, "externalFileUrl", data.externalFileUrl)) return std::nullopt;
    // Unlike externalFileUrl, this key may be absent, which leaves the address empty. If present,
    // it must still be a valid string or the record is rejected.
    if (doc->contains("connectionTestUrl") &&
        !ReadString(*doc, "connectionTestUrl", data.connectionTestUrl))
        return std::nullopt;
    const auto list = doc->find("advertisers");
    if (list == doc->end() || !list->is_array() || list->size() > kMaxAdvertiserEntries)
        return std::nullopt;
    for (const json& entry : *list) {
        AdvertiserEntry parsed;
        if (!ReadEntry(entry, parsed)) return std::nullopt;
        data.advertisers.push_back(std::move(parsed));
    }
    return data;
}

}  // namespace tenfold
