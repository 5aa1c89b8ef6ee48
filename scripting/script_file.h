#pragma once
// Reading a script from disk: it is outside input, so only a regular file of bounded size is
// read, and nothing blocks on a FIFO or device on the way.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tenfold::scripting {

/// Largest script read; a recorded hour of play is a few megabytes.
inline constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

/// The file's text, or nothing with the reason in `error`.
std::optional<std::string> ReadScriptFile(const std::filesystem::path& path, std::string* error);

}  // namespace tenfold::scripting
