#pragma once
// The faces a text falls back to for the characters its main face (DejaVu Sans: Latin, Greek,
// Cyrillic, Hebrew, Arabic) lacks, in the order they are tried; the same files, from Debian's
// packages, in both builds (the desktop finds them through fontconfig first).

#include <array>

namespace frontend {

struct FallbackFace {
    const char* family;  // fontconfig's name for it
    const char* file;    // where its Debian package puts it
    const char* script;  // what it is for
};

inline constexpr std::array<FallbackFace, 3> kFallbackFaces = {{
    {"Droid Sans Fallback", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
     "Chinese, Japanese"},  // fonts-droid-fallback
    {"NanumSquareRound", "/usr/share/fonts/truetype/nanum/NanumSquareRoundR.ttf",
     "Korean"},  // fonts-nanum
    {"Symbola", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf",
     "emoji, symbols"},  // fonts-symbola
}};

}  // namespace frontend
