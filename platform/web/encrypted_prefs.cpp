// The "encrypted" prefs of the web build hold their values as plain JSON in the data folder.
// A browser gives a page no place to keep a key apart from its data: a key stored in the same
// IndexedDB (or built into the code) opens the file for anyone who can read the file, so
// sealing it would protect nothing and only suggest that it does. The key settings are ignored.

#include "platform/encrypted_prefs.h"

#include <cstdint>
#include <vector>

#include "platform/storage.h"

namespace platform {

EncryptedPrefs::EncryptedPrefs(std::filesystem::path file, std::filesystem::path keyFile,
                               std::optional<std::string> keyHex)
    : _file(std::move(file)), _keyFile(std::move(keyFile)), _keyHex(std::move(keyHex)) {}

EncryptedPrefs EncryptedPrefs::InDataDir(const std::filesystem::path& dataDir) {
    return EncryptedPrefs(dataDir / "secure_prefs.json", {}, std::nullopt);
}

void EncryptedPrefs::Load() {
    if (_loaded) return;
    _loaded = true;
    const auto bytes = ReadStored();
    if (!bytes) return;
    if (!ReadTable(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
        return FailLoad(_file.string() + " holds no key-value table");
}

bool EncryptedPrefs::Save(std::string* error) {
    if (!MaySave(error)) return false;
    const std::string text = TableText();
    return Storage::WriteFileAtomic(_file, std::vector<std::uint8_t>(text.begin(), text.end()),
                                    true, error);
}

}  // namespace platform
