// An opaque sprite drawn enlarged comes from a kept picture under the software renderer; it must
// match, pixel for pixel, what SDL's own stretched copy from the atlas draws, on outputs in the
// formats of an offscreen canvas and of a window.

#include <gtest/gtest.h>

#include <cstring>

#include "content/art/sprites.h"
#include "engine/atlas.h"
#include "frontend/sdl/scaled_sprite_cache.h"
#include "frontend/sdl/sdl_session.h"
#include "frontend/sdl/texture_upload.h"
#include "headless.h"

namespace frontend {
namespace {

constexpr int kWidth = 540, kHeight = 960;

// A software renderer on a surface of its own.
struct Output {
    explicit Output(Uint32 format)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~Output() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

TEST(SpriteStretch, AKeptStretchMatchesSdlsOwnStretchedCopy) {
    testing::UseHeadlessDrivers();
    SdlSession session(false, false);
    ASSERT_TRUE(session.Ok()) << session.Error();
    const engine::Atlas atlas = tenfold::content::BuildAtlas();
    const auto* backdrop = atlas.Find("background");
    ASSERT_NE(backdrop, nullptr);
    const SDL_Rect src{backdrop->x, backdrop->y, backdrop->width, backdrop->height};
    const auto& page = atlas.Page();
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        // The whole output, a part of it, and past its edges (SDL then stretches to a temporary).
        for (SDL_Rect dst : {SDL_Rect{0, 0, kWidth, kHeight}, SDL_Rect{13, 7, 300, 517},
                             SDL_Rect{-20, -30, 580, 1000}}) {
            Output direct(format), kept(format);
            ASSERT_TRUE(direct.renderer && kept.renderer) << SDL_GetError();
            SDL_Texture* a = CreateRgbaTexture(direct.renderer, page.width, page.height,
                                               page.rgba.data(), SDL_TEXTUREACCESS_STREAMING);
            SDL_Texture* b = CreateRgbaTexture(kept.renderer, page.width, page.height,
                                               page.rgba.data(), SDL_TEXTUREACCESS_STREAMING);
            ASSERT_TRUE(a && b);
            SDL_SetTextureBlendMode(a, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(direct.renderer, a, &src, &dst);
            ScaledSpriteCache cache(kept.renderer, b);
            ScaledSpriteCache::Hit hit = cache.GetExact(src, dst.w, dst.h);
            EXPECT_FALSE(hit.texture) << "kept on its first use";
            cache.EndFrame(kWidth, kHeight);
            hit = cache.GetExact(src, dst.w, dst.h);
            ASSERT_TRUE(hit.texture) << dst.w << "x" << dst.h;
            SDL_RenderCopy(kept.renderer, hit.texture, nullptr, &dst);
            SDL_RenderFlush(direct.renderer);
            SDL_RenderFlush(kept.renderer);
            int differing = 0;
            for (int y = 0; y < kHeight; ++y)
                differing += std::memcmp(static_cast<const Uint8*>(direct.surface->pixels) +
                                             std::size_t(y) * direct.surface->pitch,
                                         static_cast<const Uint8*>(kept.surface->pixels) +
                                             std::size_t(y) * kept.surface->pitch,
                                         std::size_t(kWidth) * 4) != 0;
            EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format) << " " << dst.x << ","
                                    << dst.y << " " << dst.w << "x" << dst.h;
            // A gradient really was drawn, not two empty pictures.
            const auto* row = static_cast<const Uint32*>(kept.surface->pixels);
            EXPECT_NE(row[std::size_t(kHeight - 40) * (kept.surface->pitch / 4) + 100] & 0xFFFFFF,
                      row[std::size_t(40) * (kept.surface->pitch / 4) + 100] & 0xFFFFFF);
        }
    }
}

}  // namespace
}  // namespace frontend
