// Writes the page's icons from the game's own icon: `write_web_icons OUT_DIR` (run with node at
// build time). icon-192.png and icon-512.png for the manifest and the page; icon-maskable-512.png
// keeps the blocks inside the middle the launchers may crop to, on the page's background.

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>

#include "content/art/app_icon.h"

namespace {

using engine::Bitmap;

constexpr unsigned char kBackground[3] = {0x0d, 0x10, 0x30};  // index.html's background
constexpr float kMaskableShare = 0.62f;  // of the side; the safe zone is a circle of 80 %

Bitmap Resized(const Bitmap& from, int size) {
    Bitmap to;
    to.width = to.height = size;
    to.rgba.resize(std::size_t(size) * size * 4);
    stbir_resize_uint8_srgb(from.rgba.data(), from.width, from.height, 0, to.rgba.data(), size,
                            size, 0, 4, 3, 0);
    return to;
}

// The icon scaled into the middle of an opaque square of the background colour.
Bitmap Maskable(const Bitmap& icon, int size) {
    const int inner = int(size * kMaskableShare);
    const Bitmap blocks = Resized(icon, inner);
    Bitmap out;
    out.width = out.height = size;
    out.rgba.resize(std::size_t(size) * size * 4);
    const int offset = (size - inner) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            unsigned char* p = out.At(x, y);
            const bool inside =
                x >= offset && y >= offset && x < offset + inner && y < offset + inner;
            const unsigned char* q = inside ? blocks.At(x - offset, y - offset) : nullptr;
            const int a = q ? q[3] : 0;
            for (int c = 0; c < 3; ++c)
                p[c] =
                    (unsigned char)(((q ? q[c] * a : 0) + kBackground[c] * (255 - a) + 127) / 255);
            p[3] = 255;
        }
    return out;
}

bool Write(const std::string& path, const Bitmap& b) {
    if (stbi_write_png(path.c_str(), b.width, b.height, 4, b.rgba.data(), b.width * 4)) return true;
    std::fprintf(stderr, "write_web_icons: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_web_icons OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const Bitmap icon = tenfold::content::PaintAppIcon();
    const bool ok = Write(dir + "/icon-192.png", Resized(icon, 192)) &&
                    Write(dir + "/icon-512.png", Resized(icon, 512)) &&
                    Write(dir + "/icon-maskable-512.png", Maskable(icon, 512));
    return ok ? 0 : 1;
}
