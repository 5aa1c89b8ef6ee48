#pragma once
// A key-value file of integers and strings, sealed with libsodium's secretbox. The key comes from
// a setting (TENFOLD_PREFS_KEY, 64 hex digits) or from a key file kept beside the data with
// owner-only permissions; it is never built into the code. A wrong key or a damaged file reads
// as if no key were set, with one log line.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class EncryptedPrefs {
public:
    /// `keyHex` is the setting; when absent the key is read from (or, on the first save,
    /// created in) `keyFile`.
    EncryptedPrefs(std::filesystem::path file, std::filesystem::path keyFile,
                   std::optional<std::string> keyHex);
    /// The store of a data folder, keyed by TENFOLD_PREFS_KEY when it is set.
    static EncryptedPrefs InDataDir(const std::filesystem::path& dataDir);

    /// A 32-bit integer, or `defaultValue` when absent or not a 32-bit integer.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    /// A 64-bit integer, or `defaultValue` when absent or not an integer.
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue = 0);
    /// A string, or `defaultValue` when absent or not a string.
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// True when the key holds a value.
    bool HasKey(std::string_view key);

    /// Writes (for tools; the game only reads). The change is kept in memory until Save.
    void SetLong(std::string_view key, std::int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    /// Seals and replaces the file atomically, creating the key file when needed. Refuses to
    /// overwrite a file it could not read, so a wrong key never destroys the stored values.
    bool Save(std::string* error = nullptr);

    /// Why the file read as empty, or empty when it was read (or absent).
    const std::string& LoadError() { return Load(), _loadError; }

private:
    using Entry = std::variant<std::int64_t, std::string>;
    void Load();
    bool Key(unsigned char* key, bool create, std::string* error) const;
    // Shared by both builds (encrypted_prefs_table.cpp): the stored file's bytes (nothing when
    // it is absent or unreadable, which fails the load), a failed load, the table as JSON text
    // (reading fails on text that is not a JSON object), and whether Save may write.
    std::optional<std::vector<std::uint8_t>> ReadStored();
    void FailLoad(const std::string& why);
    bool ReadTable(const char* text, std::size_t size);
    std::string TableText() const;
    bool MaySave(std::string* error);

    std::filesystem::path _file;
    std::filesystem::path _keyFile;
    std::optional<std::string> _keyHex;
    bool _loaded = false;
    std::string _loadError;
    std::map<std::string, Entry, std::less<>> _values;
};

}  // namespace platform
