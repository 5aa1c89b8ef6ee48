#pragma once
// The persistent data folder and whole-file access. Every write replaces its file atomically.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Storage {
public:
    /// Files live under this folder; it is created when missing.
    explicit Storage(std::filesystem::path dataDir);

    const std::filesystem::path& DataDir() const { return _dataDir; }
    /// The folder followed by a relative path.
    std::filesystem::path PathOf(std::string_view relative) const;

    /// The whole file, or nothing when it cannot be read (the reason goes to `error`).
    static std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                             std::string* error = nullptr);
    /// Writes a temporary file beside the target, optionally flushes it to disk, and renames it
    /// over the target, so a crash or a full disk leaves the old file whole.
    static bool WriteFileAtomic(const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& bytes, bool flushToDisk = true,
                                std::string* error = nullptr);

    /// The OS's per-user data folder for the game ($XDG_DATA_HOME/tenfold or ~/.local/share/...).
    static std::filesystem::path DefaultDataDir();

private:
    std::filesystem::path _dataDir;
};

}  // namespace platform
