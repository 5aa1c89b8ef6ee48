#pragma once
// Finds the game's font on the system: the TENFOLD_FONT setting, the usual DejaVu places, or
// fontconfig's answer.

#include <filesystem>
#include <optional>
#include <string>

namespace frontend {

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;  // the regular file again when no bold face was found
};

/// The font files to use, or nothing with a message saying what to install or set. `setting`
/// overrides the environment's TENFOLD_FONT when not empty.
std::optional<FontFiles> LocateFonts(std::string* error, const std::string& setting = {});

}  // namespace frontend
