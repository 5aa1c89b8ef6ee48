// The values of EncryptedPrefs as both builds keep them in memory and write them as JSON text;
// the builds differ only in how that text is kept on disk.

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/encrypted_prefs.h"
#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {
namespace {

// Far above what the game stores; refusing more keeps a hostile file from costing memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

}  // namespace

void EncryptedPrefs::FailLoad(const std::string& why) {
    _loadError = why;
    _values.clear();
    GetLog().Error("Encrypted prefs: " + why + "; reading defaults");
}

std::optional<std::vector<std::uint8_t>> EncryptedPrefs::ReadStored() {
    std::error_code ec;
    // A dangling link or an odd file is there too, and must not be taken for no prefs.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, ec))) return std::nullopt;
    std::string error;
    auto bytes = Storage::ReadFile(_file, &error, kMaxFileSize);
    if (!bytes) FailLoad(error);
    return bytes;
}

bool EncryptedPrefs::MaySave(std::string* error) {
    Load();
    if (_loadError.empty()) return true;
    if (error) *error = "not overwriting unreadable prefs: " + _loadError;
    return false;
}

bool EncryptedPrefs::ReadTable(const char* text, std::size_t size) {
    const auto json = ParseBoundedJson(std::string_view(text, size));
    if (!json || !json->is_object()) return false;
    for (const auto& [k, v] : json->items()) {
        if (v.is_number_integer())
            _values[k] = v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>())
                                                : v.get<std::int64_t>();
        else if (v.is_string())
            _values[k] = v.get<std::string>();
    }
    return true;
}

std::string EncryptedPrefs::TableText() const {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& entry : _values)
        std::visit([&](const auto& x) { json[entry.first] = x; }, entry.second);
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::int32_t EncryptedPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    const std::int64_t v = GetLong(key, std::int64_t{INT32_MIN} - 1);
    return v < INT32_MIN || v > INT32_MAX ? defaultValue : static_cast<std::int32_t>(v);
}

std::int64_t EncryptedPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    Load();
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const auto* v = std::get_if<std::int64_t>(&it->second);
    return v ? *v : defaultValue;
}

std::string EncryptedPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Load();
    const auto it = _values.find(key);
    if (it == _values.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool EncryptedPrefs::HasKey(std::string_view key) {
    Load();
    return _values.find(key) != _values.end();
}

void EncryptedPrefs::SetLong(std::string_view key, std::int64_t value) {
    Load();
    _values.insert_or_assign(std::string(key), value);
}

void EncryptedPrefs::SetString(std::string_view key, std::string_view value) {
    Load();
    _values.insert_or_assign(std::string(key), std::string(value));
}

void EncryptedPrefs::DeleteKey(std::string_view key) {
    Load();
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

}  // namespace platform
