/*
 * Turns PNG data into tightly packed RGBA rows by way of SDL surfaces. ReadPng loads the whole
 * file into memory and hands it to DecodePng, so both report failure alike: no value, and a reason
 * in the error string if one was given.
 */
#include "png_reader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace frontend::testing {

std::optional<DecodedPng> DecodePng(const std::vector<std::uint8_t>& file, std::string* error) {
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), int(file.size()));
    // With freesrc set, SDL_image closes the stream even when loading fails.
    SDL_Surface* loaded = in ? IMG_LoadTyped_RW(in, /*freesrc=*/1, "PNG") : nullptr;
    if (!loaded) {
        if (error) *error = std::string("not a readable PNG: ") + IMG_GetError();
        return std::nullopt;
    }
    DecodedPng png;
    png.width = loaded->w;
    png.height = loaded->h;
    // Read before the conversion, since the RGBA32 copy has an alpha mask in any case.
    png.hasAlpha = loaded->format->Amask != 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    const size_t row = size_t(png.width) * 4;
    png.rgba.resize(row * size_t(png.height));
    // Copied row by row because a surface's pitch may be wider than its pixels.
    for (int y = 0; y < png.height; ++y)
        std::memcpy(&png.rgba[size_t(y) * row],
                    static_cast<std::uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    row);
    SDL_FreeSurface(rgba);
    return png;
}

std::optional<DecodedPng> ReadPng(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return DecodePng(bytes, error);
}

}  // namespace frontend::testing
