// Paints the sprite atlas at build time for the web page: `write_web_atlas OUT_DIR` (run with
// node) writes atlas.png, the page as the desktop paints it at start, and atlas.json, where each
// sprite sits. A phone's browser decodes the image off its main thread, far faster than the
// game could paint it there.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "content/art/atlas_layout.h"
#include "content/art/sprites.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_web_atlas OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const engine::Atlas atlas = tenfold::content::BuildAtlas();
    const engine::Bitmap& page = atlas.Page();
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png((dir + "/atlas.png").c_str(), page.width, page.height, 4, page.rgba.data(),
                        page.width * 4)) {
        std::fprintf(stderr, "write_web_atlas: cannot write %s/atlas.png\n", dir.c_str());
        return 1;
    }
    std::ofstream layout(dir + "/atlas.json", std::ios::binary | std::ios::trunc);
    layout << tenfold::content::AtlasLayoutJson(atlas);
    layout.close();
    if (!layout) {
        std::fprintf(stderr, "write_web_atlas: cannot write %s/atlas.json\n", dir.c_str());
        return 1;
    }
    return 0;
}
