// Lays out the page's fonts: `write_font_coverage OUT_HEADER FONT_DIR` (run with node at build
// time) copies the main face (both weights) and the shared fallback faces from Debian's packages
// into FONT_DIR, and writes the code points each one has as ranges: the page's canvas text cannot
// tell which face has a glyph, and the shared fallback rule needs to know.

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/common/font_fallback.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::vector<unsigned char> Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Open(const std::vector<unsigned char>& font, stbtt_fontinfo& info) {
    return !font.empty() &&
           stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0));
}

// [first, last] pairs of the code points the font maps to a glyph; with a bold face, those both
// weights have, so a bold text falls back as a regular one does.
bool Ranges(const std::vector<unsigned char>& font, const std::vector<unsigned char>* bold,
            std::vector<char32_t>& out) {
    stbtt_fontinfo info{}, boldInfo{};
    if (!Open(font, info) || (bold && !Open(*bold, boldInfo))) return false;
    bool open = false;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        const bool has = stbtt_FindGlyphIndex(&info, int(c)) != 0 &&
                         (!bold || stbtt_FindGlyphIndex(&boldInfo, int(c)) != 0);
        if (has && !open) out.push_back(c);
        if (!has && open) out.push_back(c - 1);
        open = has;
    }
    if (open) out.push_back(0x10FFFF);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_font_coverage OUT_HEADER FONT_DIR\n");
        return 2;
    }
    const fs::path dir = argv[2];
    fs::create_directories(dir);
    struct Face {
        std::string regular, bold;
    };
    std::vector<Face> faces = {{kRegular, kBold}};
    for (const frontend::FallbackFace& face : frontend::kFallbackFaces)
        faces.push_back({face.file, ""});
    std::string out =
        "// Written by write_font_coverage: the page's faces in the fallback order, each with the\n"
        "// code points it has as [first, last] ranges.\n"
        "#pragma once\n\nnamespace frontend::web::generated {\n\n";
    std::string table;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        std::vector<char32_t> ranges;
        const std::vector<unsigned char> regular = Read(faces[i].regular);
        const std::vector<unsigned char> bold =
            faces[i].bold.empty() ? std::vector<unsigned char>() : Read(faces[i].bold);
        if (!Ranges(regular, faces[i].bold.empty() ? nullptr : &bold, ranges)) {
            std::fprintf(stderr, "write_font_coverage: %s is no font (make web installs it)\n",
                         faces[i].regular.c_str());
            return 1;
        }
        for (const auto& [file, font] :
             {std::pair{faces[i].regular, &regular}, std::pair{faces[i].bold, &bold}})
            if (!file.empty())
                std::ofstream(dir / fs::path(file).filename(), std::ios::binary)
                    .write(reinterpret_cast<const char*>(font->data()),
                           std::streamsize(font->size()));
        out += "inline constexpr char32_t kFace" + std::to_string(i) + "[] = {";
        for (std::size_t k = 0; k < ranges.size(); ++k)
            out += (k % 12 ? " " : "\n    ") + std::to_string(ranges[k]) + ",";
        out += "\n};\n";
        auto url = [&](const std::string& file) {
            return file.empty() ? std::string("nullptr")
                                : "\"fonts/" + fs::path(file).filename().string() + "\"";
        };
        table += "    {kFace" + std::to_string(i) + ", sizeof kFace" + std::to_string(i) +
                 " / sizeof(char32_t) / 2, " + url(faces[i].regular) + ", " + url(faces[i].bold) +
                 "},\n";
    }
    out +=
        "\nstruct FaceCoverage {\n    const char32_t* ranges;\n    unsigned count;\n"
        "    const char* regular;  // the face's file beside the page\n"
        "    const char* bold;     // null: the browser emboldens the regular one\n};\n\n"
        "inline constexpr FaceCoverage kFaces[] = {\n" +
        table + "};\n\n}  // namespace frontend::web::generated\n";
    std::ofstream(argv[1]) << out;
    return 0;
}
