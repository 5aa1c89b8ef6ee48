#pragma once
// A private data folder for the fuzz targets whose readers take a file, and a quiet log.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace fuzz {

class NullLog final : public platform::Log {
public:
    void Info(std::string_view) override {}
    void Error(std::string_view) override {}
};

// Removed when the fuzzer exits.
struct ScratchFolder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tenfold-fuzz-" + std::to_string(::getpid()));
    ScratchFolder() {
        std::filesystem::create_directories(path);
        auto bundle = std::make_unique<platform::Platform>();
        bundle->log = std::make_unique<NullLog>();
        bundle->storage = std::make_unique<platform::Storage>(path);
        bundle->clock = std::make_unique<platform::FakeClock>(1700000000000, 0);
        platform::Install(std::move(bundle));
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

/// The folder, made and installed (with a null log) on first use.
inline const std::filesystem::path& Folder() {
    static const ScratchFolder folder;
    return folder.path;
}

/// Writes the input as the file of that name in the folder.
inline std::filesystem::path Place(const std::string& name, const std::uint8_t* data,
                                   std::size_t size) {
    const auto path = Folder() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
