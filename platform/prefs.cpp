/*
 * Holds a map of 32-bit integers in memory in front of a file that contains one JSON object.
 * Reads, changes and saves all go through Load, which reads the file on the first access and then
 * does nothing. Changes touch the map only; Save writes the whole map back in one atomic
 * replacement.
 */
#include "platform/prefs.h"

#include <nlohmann/json.hpp>

#include "platform/json_bounded.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {
namespace {

// Larger files are not ours; refusing them keeps a hostile file from costing memory.
constexpr std::size_t kMaxFileSize = 1 << 20;

}  // namespace

void Prefs::Load() const {
    if (_loaded) return;
    // Set before the read, so a missing or damaged file is tried and logged once, not at every
    // access.
    _loaded = true;
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link goes on to the read instead of
    // passing for an empty store.
    if (!std::filesystem::exists(std::filesystem::symlink_status(_file, ec))) return;
    std::string error;
    const auto bytes = Storage::ReadFile(_file, &error, kMaxFileSize);
    if (!bytes) {
        GetLog().Error("Prefs: " + error + "; using defaults");
        return;
    }
    const auto parsed = ParseBoundedJson(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!parsed || !parsed->is_object()) {
        GetLog().Error("Prefs: " + _file.string() + " is damaged; using defaults");
        return;
    }
    const nlohmann::json& json = *parsed;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_number_integer()) continue;
        const auto v = value.get<std::int64_t>();
        // Dropped rather than narrowed: 3000000000 leaves its key absent, so GetInt gives the
        // caller's default.
        if (v >= INT32_MIN && v <= INT32_MAX) _values[key] = static_cast<std::int32_t>(v);
    }
}

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) const {
    Load();
    const auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
    Load();
    _values.insert_or_assign(std::string(key), value);
}

bool Prefs::HasKey(std::string_view key) const {
    Load();
    return _values.find(key) != _values.end();
}

void Prefs::DeleteKey(std::string_view key) {
    Load();
    if (const auto it = _values.find(key); it != _values.end()) _values.erase(it);
}

bool Prefs::Save(std::string* error) const {
    // Without this, saving an untouched store would replace the file with an empty object.
    Load();
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : _values) json[key] = value;
    const std::string text =
        json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return Storage::WriteFileAtomic(_file, std::vector<std::uint8_t>(text.begin(), text.end()),
                                    true, error);
}

}  // namespace platform
