#pragma once
// Finds the game's font on the system: the TENFOLD_FONT setting, else fontconfig's DejaVu Sans,
// else the usual DejaVu places; and a fallback font for other scripts (TENFOLD_FALLBACK_FONT, or
// Droid Sans Fallback or Noto CJK found the same way).

#include <filesystem>
#include <optional>
#include <string>

namespace frontend {

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;  // the regular file again when no bold face was found
    /// For the glyphs the main font lacks (Chinese, Japanese, Korean names); empty when none
    /// is installed.
    std::filesystem::path fallback;
};

/// The font files to use, or nothing with a message saying what to install or set. `setting`
/// overrides the environment's TENFOLD_FONT when not empty.
std::optional<FontFiles> LocateFonts(std::string* error, const std::string& setting = {});
/// The fallback font file, or empty when none is found.
std::filesystem::path LocateFallbackFont();

}  // namespace frontend
