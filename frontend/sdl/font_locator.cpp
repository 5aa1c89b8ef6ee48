/*
 * Finds the font files for text: a main regular and bold pair, plus an optional fallback font. An
 * explicit choice comes first, then fixed system folders, then a query to fontconfig through the
 * shell. LocateFonts joins both searches, and only a missing main font makes it fail.
 */
#include "frontend/sdl/font_locator.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace frontend {

namespace {

namespace fs = std::filesystem;

bool IsFile(const fs::path& p) {
    std::error_code ec;
    // The error_code overload reports failures such as an unreadable folder as false instead of
    // throwing.
    return !p.empty() && fs::is_regular_file(p, ec);
}

// fontconfig's best file for a pattern, when fc-match is installed.
fs::path FontconfigMatch(const char* pattern) {
    // The pattern sits between single quotes in a shell command, so it must not contain one; the
    // callers here pass literals. Without fc-match the output is empty, and IsFile then rejects
    // the empty path.
    std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    std::array<char, 512> buf{};
    while (std::fgets(buf.data(), int(buf.size()), pipe)) out += buf.data();
    pclose(pipe);
    return out;
}

std::optional<FontFiles> LocateMainFonts(std::string* error, const std::string& setting) {
    std::string chosen = setting;
    // The setting wins over the environment variable, and an empty variable counts as unset.
    if (chosen.empty())
        if (const char* env = std::getenv("TENFOLD_FONT")) chosen = env;
    if (!chosen.empty()) {
        // An explicit choice serves as both regular and bold. If it is no file the search stops
        // with an error rather than quietly picking another font.
        if (IsFile(chosen)) return FontFiles{chosen, chosen, {}};
        if (error) *error = "TENFOLD_FONT names no font file: " + chosen;
        return std::nullopt;
    }

    const std::array<fs::path, 4> folders = {"/usr/share/fonts/truetype/dejavu",
                                             "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu",
                                             "/usr/local/share/fonts/dejavu"};
    for (const fs::path& dir : folders) {
        fs::path regular = dir / "DejaVuSans.ttf", bold = dir / "DejaVuSans-Bold.ttf";
        // Without a bold file the regular one stands in, so both paths always name a file.
        if (IsFile(regular)) return FontFiles{regular, IsFile(bold) ? bold : regular, {}};
    }
    fs::path regular = FontconfigMatch("DejaVu Sans");
    if (IsFile(regular)) {
        fs::path bold = FontconfigMatch("DejaVu Sans:bold");
        return FontFiles{regular, IsFile(bold) ? bold : regular, {}};
    }
    if (error)
        *error =
            "No font found: install the DejaVu fonts (Debian: "
            "fonts-dejavu-core) or set "
            "TENFOLD_FONT to a .ttf file";
    return std::nullopt;
}

}  // namespace

std::filesystem::path LocateFallbackFont() {
    // Unlike the main font's variable, a value here that names no file is skipped and the search
    // goes on.
    if (const char* env = std::getenv("TENFOLD_FALLBACK_FONT"); env && IsFile(env)) return env;
    const std::array<fs::path, 5> files = {
        "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
        "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/google-droid/DroidSansFallback.ttf"};
    for (const fs::path& file : files)
        if (IsFile(file)) return file;
    for (const char* family : {"Droid Sans Fallback", "Noto Sans CJK SC"}) {
        fs::path found = FontconfigMatch(family);
        // fontconfig answers with its best match even for a family it lacks.
        if (IsFile(found) && (found.filename().string().find("Droid") != std::string::npos ||
                              found.filename().string().find("CJK") != std::string::npos))
            return found;
    }
    // An empty path means no fallback was found, which is not an error.
    return {};
}

std::optional<FontFiles> LocateFonts(std::string* error, const std::string& setting) {
    std::optional<FontFiles> found = LocateMainFonts(error, setting);
    // The fallback is looked up only once the main fonts exist, and it may stay empty.
    if (found) found->fallback = LocateFallbackFont();
    return found;
}

}  // namespace frontend
