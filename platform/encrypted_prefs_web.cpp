// The "encrypted" prefs of the web build hold their values as plain JSON in the data folder.
// A browser gives a page no place to keep a key apart from its data: a key stored in the same
// IndexedDB (or built into the code) opens the file for anyone who can read the file, so
// sealing it would protect nothing and only suggest that it does. The key settings are ignored.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/encrypted_prefs.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {
namespace {

// Far above what the game stores; refusing more keeps a hostile file from costing memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

}  // namespace

EncryptedPrefs::EncryptedPrefs(std::filesystem::path file, std::filesystem::path keyFile,
                               std::optional<std::string> keyHex)
    : _file(std::move(file)), _keyFile(std::move(keyFile)), _keyHex(std::move(keyHex)) {}

EncryptedPrefs EncryptedPrefs::InDataDir(const std::filesystem::path& dataDir) {
    return EncryptedPrefs(dataDir / "secure_prefs.json", {}, std::nullopt);
}

void EncryptedPrefs::Load() {
    if (_loaded) return;
    _loaded = true;
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return;
    auto fail = [&](const std::string& why) {
        _loadError = why;
        _values.clear();
        GetLog().Error("Encrypted prefs: " + why + "; reading defaults");
    };
    std::string error;
    const auto bytes = Storage::ReadFile(_file, &error);
    if (!bytes) return fail(error);
    if (bytes->size() > kMaxFileSize) return fail(_file.string() + " is too large");
    const auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!json.is_object()) return fail(_file.string() + " holds no key-value table");
    for (const auto& [k, v] : json.items()) {
        if (v.is_number_integer())
            _values[k] = v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>())
                                                : v.get<std::int64_t>();
        else if (v.is_string())
            _values[k] = v.get<std::string>();
    }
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

bool EncryptedPrefs::Save(std::string* error) {
    Load();
    if (!_loadError.empty()) {
        if (error) *error = "not overwriting unreadable prefs: " + _loadError;
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& entry : _values)
        std::visit([&](const auto& x) { json[entry.first] = x; }, entry.second);
    const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Storage::WriteFileAtomic(_file, std::vector<std::uint8_t>(text.begin(), text.end()),
                                    true, error);
}

}  // namespace platform
