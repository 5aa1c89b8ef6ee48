#pragma once
// The persistent data folder and whole-file access. Every write replaces its file atomically.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RecordFile;

/// How one atomic write goes.
struct WriteOptions {
    /// Flush the new file (and the folder) to disk before it counts as written.
    bool flushToDisk = true;
    /// When set, the file being replaced is kept under this name (replacing what was there).
    std::filesystem::path keepPreviousAs;
};

class Storage {
public:
    /// What a reader accepts unless it says otherwise.
    static constexpr std::size_t kDefaultMaxReadBytes = 1 << 20;

    /// Files live under this folder; it is created when missing.
    explicit Storage(std::filesystem::path dataDir);
    ~Storage();

    const std::filesystem::path& DataDir() const { return _dataDir; }
    /// The folder followed by a relative path.
    std::filesystem::path PathOf(std::string_view relative) const;

    /// The whole file, or nothing when it cannot be read (the reason goes to `error`). Anything
    /// but a regular file, and a file above `maxBytes`, is refused before a byte is read.
    static std::optional<std::vector<std::uint8_t>> ReadFile(
        const std::filesystem::path& path, std::string* error = nullptr,
        std::size_t maxBytes = kDefaultMaxReadBytes);
    /// Writes a temporary file of its own beside the target, optionally flushes it to disk, and
    /// renames it over the target, so a crash, a full disk or a second writer leaves the old
    /// file whole.
    static bool WriteFileAtomic(const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& bytes, bool flushToDisk = true,
                                std::string* error = nullptr);
    static bool WriteFileAtomic(const std::filesystem::path& path,
                                const std::vector<std::uint8_t>& bytes, const WriteOptions& options,
                                std::string* error = nullptr);

    /// Appends text to a file (created when missing); false with the reason when not all of it
    /// was written.
    static bool AppendToFile(const std::filesystem::path& path, std::string_view text,
                             std::string* error = nullptr);

    /// The guarded file at `path`, made on first use; it lives as long as this storage.
    RecordFile& Record(const std::filesystem::path& path);

    /// Blocks until every guarded file's writer thread has nothing in hand.
    void WaitForWrites();

    /// The OS's per-user data folder for the game ($XDG_DATA_HOME/tenfold or ~/.local/share/...).
    static std::filesystem::path DefaultDataDir();

    /// "64 KB", "1 MB": how the read bounds are named in messages.
    static std::string SizeText(std::size_t bytes);

private:
    std::filesystem::path _dataDir;
    std::mutex _recordsMutex;
    std::map<std::filesystem::path, std::unique_ptr<RecordFile>> _records;
};

}  // namespace platform
