/*
 * Saves an SDL surface as a PNG through SDL2_image, converting it to RGB24 first when it has
 * another format and writing by way of a temporary file.
 */
#include "frontend/sdl/png_file.h"

#include <SDL_image.h>

#include <memory>
#include <system_error>

namespace frontend {

namespace {

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

}  // namespace

bool WritePng(const std::filesystem::path& path, SDL_Surface* surface, std::string* error) {
    if (!surface || surface->w <= 0 || surface->h <= 0) return Fail(error, "empty image");
    std::unique_ptr<SDL_Surface, SurfaceDeleter> rgb;
    if (surface->format->format != SDL_PIXELFORMAT_RGB24) {
        // `rgb` owns the converted copy until the function returns; the caller's surface is
        // neither changed nor freed.
        rgb.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0));
        if (!rgb) return Fail(error, std::string("cannot convert the picture: ") + SDL_GetError());
        surface = rgb.get();
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::filesystem::path temporary = path;
    // shot.png is written as shot.png.tmp in the same directory, which keeps the rename within one
    // file system.
    temporary += ".tmp";
    if (IMG_SavePNG(surface, temporary.c_str()) != 0) {
        // The reason is taken before the cleanup, whose own result does not matter.
        std::string why = std::string("cannot write ") + path.string() + ": " + IMG_GetError();
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Fail(error, why);
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return Fail(error, "cannot write " + path.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace frontend
