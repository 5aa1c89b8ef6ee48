/*
 * Measures text runs and paints them as coverage, with fonts opened on demand for each face, size
 * and weight. Font lookups go through Font, and Shaping readies the font in the same way for Width
 * and Paint, so that measured and drawn text agree. Fonts are closed only by EndFrame and the
 * destructor, which keeps the pointers Font returns valid within a frame.
 */
#include "frontend/sdl/sdl_glyphs.h"

#include <algorithm>

#include "platform/platform.h"

namespace frontend {

namespace {
constexpr std::uint64_t kKeepFrames = 90;  // a font size unused this long is closed
constexpr int kProbeSize = 32;             // the size glyphs are looked up at
}  // namespace

SdlGlyphs::SdlGlyphs(FontFiles fonts) : _fonts(std::move(fonts)) {}

// Closing fonts needs SDL_ttf still running, so TTF_Quit has to come after this.
SdlGlyphs::~SdlGlyphs() {
    for (auto& [key, open] : _open)
        if (open.font) TTF_CloseFont(open.font);
}

// Face 0 is the main one with its two weights and face n is fallbacks[n - 1], so face must stay
// below FaceCount(). Returns null when there is no file or it does not open.
TTF_Font* SdlGlyphs::Font(int face, int pixelSize, bool bold) {
    auto key = std::make_tuple(face, pixelSize, bold);
    if (auto it = _open.find(key); it != _open.end()) {
        it->second.lastUsed = _frame;
        return it->second.font;
    }
    const bool fallback = face > 0;
    const std::filesystem::path& file = fallback ? _fonts.fallbacks[std::size_t(face - 1)]
                                        : bold   ? _fonts.bold
                                                 : _fonts.regular;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    if (!font && !file.empty())
        platform::GetLog().Error("Font: cannot open " + file.string() + ": " + TTF_GetError());
    else if (font && bold && (fallback || _fonts.bold == _fonts.regular))
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // no bold face: let SDL_ttf embolden
    _open[key] = {font, _frame};  // a failure is remembered too, so it is logged once
    return font;
}

bool SdlGlyphs::HasGlyph(int face, char32_t codePoint) {
    if (face < 0 || face >= FaceCount()) return false;
    const std::uint64_t key = std::uint64_t(face) << 32 | codePoint;
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    // The main face counts what both its weights have, so a bold text falls back as a regular
    // one does.
    TTF_Font* font = Font(face, kProbeSize, false);
    // A fallback's bold is the same file emboldened, so one lookup is enough for it.
    TTF_Font* bold = face == 0 ? Font(face, kProbeSize, true) : font;
    return _glyphs[key] = font && bold && TTF_GlyphIsProvided32(font, codePoint) &&
                          TTF_GlyphIsProvided32(bold, codePoint);
}

FaceMetrics SdlGlyphs::Metrics(int face, int pixelSize, bool bold) {
    TTF_Font* font = Font(face, pixelSize, bold);
    // A fallback face that does not open borrows the main face's metrics.
    if (!font && face != 0) font = Font(0, pixelSize, bold);
    if (!font) return {};
    return {TTF_FontAscent(font), TTF_FontLineSkip(font)};
}

// Runs share the font, so direction and script are set every time; those of the run before would
// otherwise stay.
TTF_Font* SdlGlyphs::Shaping(const TextRun& run, int pixelSize, bool bold) {
    TTF_Font* font = Font(run.face, pixelSize, bold);
    if (!font) return nullptr;
    // Both fail quietly when SDL_ttf was built without HarfBuzz: the text is then drawn unshaped.
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, run.script.c_str());
    return font;
}

int SdlGlyphs::Width(const TextRun& run, int pixelSize, bool bold) {
    TTF_Font* font = Shaping(run, pixelSize, bold);
    int w = 0, h = 0;
    if (!font || run.utf8.empty() || TTF_SizeUTF8(font, run.utf8.c_str(), &w, &h) != 0) return 0;
    return w;
}

void SdlGlyphs::Paint(const TextRun& run, int pixelSize, bool bold, int outline, int x,
                      int baseline, Coverage& into) {
    TTF_Font* font = Shaping(run, pixelSize, bold);
    if (!font || run.utf8.empty()) return;
    TTF_SetFontOutline(font, outline);
    SDL_Surface* drawn =
        TTF_RenderUTF8_Blended(font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline belongs to the shared font: it is put back before the ascent is read below and
    // before Width measures with it.
    TTF_SetFontOutline(font, 0);
    if (!drawn) return;
    SDL_Surface* argb = drawn->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? drawn
                            : SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb && SDL_LockSurface(argb) == 0) {
        // The stroke reaches `outline` pixels beyond the glyphs' own box.
        const int left = x - outline, top = baseline - TTF_FontAscent(font) - outline;
        // With x = 100, baseline = 50, an ascent of 40 and outline = 3, the picture's corner lands
        // at 97, 7.
        for (int row = 0; row < argb->h; ++row) {
            const auto* px = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(argb->pixels) + std::size_t(row) * argb->pitch);
            for (int col = 0; col < argb->w; ++col)
                if (const Uint8 a = Uint8(px[col] >> 24)) into.Add(left + col, top + row, a);
        }
        SDL_UnlockSurface(argb);
    }
    // argb can be drawn itself, which must be freed only once.
    if (argb && argb != drawn) SDL_FreeSurface(argb);
    SDL_FreeSurface(drawn);
}

void SdlGlyphs::EndFrame() {
    for (auto it = _open.begin(); it != _open.end();) {
        auto next = std::next(it);
        // A failed entry does not expire here, as opening it again would log its error anew.
        if (it->second.font && _frame - it->second.lastUsed > kKeepFrames) {
            TTF_CloseFont(it->second.font);
            _open.erase(it);
        }
        it = next;
    }
    while (_open.size() > kMaxFonts) {
        auto oldest = std::min_element(
            _open.begin(), _open.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        // When the oldest was used this frame, all were: they stay open beyond kMaxFonts rather
        // than being reopened every frame.
        if (oldest->second.lastUsed == _frame) break;
        if (oldest->second.font) TTF_CloseFont(oldest->second.font);
        _open.erase(oldest);
    }
    // Comes last, since the check above knows fonts used in the frame just ended by lastUsed being
    // equal to _frame.
    ++_frame;
}

}  // namespace frontend
