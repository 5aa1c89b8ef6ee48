#pragma once
// The engine's key-value store of integers, kept in one file that is replaced atomically.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace platform {

class Prefs {
public:
    /// The store kept in `file`, loaded on first use; a missing file is an empty store, a
    /// damaged one too (logged).
    explicit Prefs(std::filesystem::path file) : _file(std::move(file)) {}

    /// The value under `key`, or `defaultValue` when there is none.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// Sets a value in memory; Save writes it.
    void SetInt(std::string_view key, std::int32_t value);
    /// True when the key holds a value.
    bool HasKey(std::string_view key) const;
    /// Removes a key in memory; Save writes it.
    void DeleteKey(std::string_view key);
    /// Writes the store to its file, replacing it atomically; false (and the reason) on failure.
    bool Save(std::string* error = nullptr) const;

    const std::filesystem::path& File() const { return _file; }

private:
    void Load() const;
    std::filesystem::path _file;
    mutable bool _loaded = false;
    mutable std::map<std::string, std::int32_t, std::less<>> _values;
};

}  // namespace platform
