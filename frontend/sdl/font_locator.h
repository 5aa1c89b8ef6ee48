#pragma once
// Finds the game's font on the system: the TENFOLD_FONT setting, else fontconfig's DejaVu Sans,
// else the usual DejaVu places; and the fallback faces for other scripts in the shared order
// (frontend/common/font_fallback.h), found the same way, TENFOLD_FALLBACK_FONT tried first.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace frontend {

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;  // the regular file again when no bold face was found
    /// For the glyphs the main font lacks (Chinese, Japanese, Korean names, emoji), in the order
    /// they are tried; those not installed are left out.
    std::vector<std::filesystem::path> fallbacks;
};

/// The font files to use, or nothing with a message saying what to install or set. `setting`
/// overrides the environment's TENFOLD_FONT when not empty.
std::optional<FontFiles> LocateFonts(std::string* error, const std::string& setting = {});
/// The fallback font files found, in the order they are tried.
std::vector<std::filesystem::path> LocateFallbackFonts();

}  // namespace frontend
