/*
 * Finds the font files to load: a regular and bold pair, then a list of fallbacks. The main search
 * goes from the caller's setting to the environment variable, then fontconfig, then fixed folders,
 * and stops at the first hit. A chosen path that is no file ends the search with an error instead
 * of trying the next source. Fallbacks are looked up only once a main font is found, and lacking
 * them is not an error.
 */
#include "frontend/sdl/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <system_error>

#include "frontend/common/font_fallback.h"

namespace frontend {

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& p) {
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// fontconfig's file for a family (and style), or empty when it has no font of that family:
// its best match for a family it lacks is some other font.
fs::path FontconfigFile(const char* family, bool bold) {
    // Each call loads its own configuration and destroys it at the end, so a lookup is costly and
    // shares no state with the next.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    fs::path found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to run before FcFontMatch, which expects a pattern already completed
    // with the configuration's rules and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        FcChar8* name = nullptr;
        bool sameFamily = false;  // a font may name its family in several languages
        // The index steps through the font's family names until one matches or fontconfig reports
        // no more.
        for (int i = 0;
             !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            sameFamily = FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
        // The file string belongs to the matched pattern, so it is copied into the path before
        // that pattern is destroyed.
        if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

std::optional<FontFiles> LocateMainFonts(std::string* error, const std::string& setting) {
    std::string chosen = setting;
    // The caller's setting wins over the variable, and an empty variable counts as unset.
    if (chosen.empty())
        if (const char* env = std::getenv("TENFOLD_FONT")) chosen = env;
    if (!chosen.empty()) {
        // A single chosen file serves as both regular and bold.
        if (IsFile(chosen)) return FontFiles{chosen, chosen, {}};
        if (error) *error = "TENFOLD_FONT names no font file: " + chosen;
        return std::nullopt;
    }

    // fontconfig knows where the system keeps its fonts; the usual DejaVu folders are the
    // fallback for a system without its configuration.
    if (fs::path regular = FontconfigFile("DejaVu Sans", false); IsFile(regular)) {
        fs::path bold = FontconfigFile("DejaVu Sans", true);
        // Without a bold file of its own, the regular one fills both places, so the bold path is
        // never empty.
        return FontFiles{regular, IsFile(bold) && bold != regular ? bold : regular, {}};
    }
    const std::array<fs::path, 4> folders = {"/usr/share/fonts/truetype/dejavu",
                                             "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                                             "/usr/local/share/fonts/dejavu"};
    for (const fs::path& dir : folders) {
        fs::path regular = dir / "DejaVuSans.ttf", bold = dir / "DejaVuSans-Bold.ttf";
        // The regular file alone decides the folder: one holding only the bold file is passed
        // over.
        if (IsFile(regular)) return FontFiles{regular, IsFile(bold) ? bold : regular, {}};
    }
    if (error)
        *error =
            "No font found: install the DejaVu fonts (Debian: "
            "fonts-dejavu-core) or set "
            "TENFOLD_FONT to a .ttf file";
    return std::nullopt;
}

}  // namespace

std::vector<std::filesystem::path> LocateFallbackFonts() {
    std::vector<fs::path> found;
    // Added first, so the user's own fallback comes before those of the table.
    if (const char* env = std::getenv("TENFOLD_FALLBACK_FONT"); env && IsFile(env))
        found.push_back(env);
    for (const FallbackFace& face : kFallbackFaces) {
        fs::path file = FontconfigFile(face.family, false);
        // The table's own path is tried when fontconfig lacks the family or names a file that is
        // not there.
        if (!IsFile(file)) file = face.file;
        // Two families may resolve to one file; it is listed once, at its earlier place.
        if (IsFile(file) && std::find(found.begin(), found.end(), file) == found.end())
            found.push_back(file);
    }
    return found;
}

std::optional<FontFiles> LocateFonts(std::string* error, const std::string& setting) {
    std::optional<FontFiles> found = LocateMainFonts(error, setting);
    if (found) found->fallbacks = LocateFallbackFonts();
    return found;
}

}  // namespace frontend
