/*
 * Turns the engine's draw list into one vertex buffer per frame and a short series of draw calls.
 * DrawIfChanged collects the list and stops if it matches the last picture; otherwise DrawImage
 * and DrawText hand polygons to Add, which appends triangles and groups neighbours into runs.
 * Nothing but the clear reaches the screen until Flush uploads the batch and draws the runs. Text
 * textures are cached by request and aged by EndFrame, which counts drawn frames. A zero _program
 * marks a failed setup and keeps drawing off.
 */
#include "frontend/web/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "platform/platform.h"

// tenfold_library.js: fills the bound texture with the page's atlas image; 0 without one.
extern "C" int tenfold_atlas_to_texture();

namespace frontend::web {
namespace {

constexpr float kLetterbox[3] = {13 / 255.0f, 16 / 255.0f, 48 / 255.0f};
constexpr std::uint64_t kKeepTextFrames = 90;  // a text unused this long is dropped

// Positions arrive in drawing-buffer pixels from the top left, and clip space has y upwards, hence
// the flip. In a 1000 x 2000 viewport, (250, 500) becomes (-0.5, 0.5).
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 viewport;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position.x / viewport.x * 2.0 - 1.0, 1.0 - position.y / viewport.y * 2.0,
                       0.0, 1.0);
}
)";

// Atlas texels are straight RGBA; text textures hold coverage in their red channel.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
uniform bool coverage;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    vec4 texel = texture(image, vUv);
    outColor = coverage ? vec4(vColor.rgb, vColor.a * texel.r) : texel * vColor;
}
)";

// Clamps before scaling, so colours outside 0 to 1 cannot wrap round in the byte; 0.5 gives 127.5,
// rounded to 128.
std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

unsigned Compile(GLenum kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        platform::GetLog().Error(std::string("Renderer: shader: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Leaves the new texture bound to the active unit. The constructor counts on that for the atlas
// upload, and Flush has to allow for it.
unsigned Texture(int width, int height, GLenum format, const void* pixels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage rows are one byte per pixel and tightly packed. With the default alignment of 4, a
    // row 5 pixels wide would be read as 8 bytes and the text would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; without them the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

// Needs the context current. An early return leaves _program at 0, which Ok() reports; the uniform
// locations and the vertex layout are set once here and reused by later frames.
GlRenderer::GlRenderer(const engine::Atlas& atlas, GlyphBackend& glyphs)
    : _atlas(&atlas), _glyphs(&glyphs), _list(atlas) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return;
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is just marked here and goes when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        platform::GetLog().Error("Renderer: the shaders do not link");
        glDeleteProgram(program);
        return;
    }
    _program = program;
    _uViewport = glGetUniformLocation(program, "viewport");
    _uCoverage = glGetUniformLocation(program, "coverage");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    glGenVertexArrays(1, &_vao);
    // The vertex array records the attribute setup below, including the buffer bound at the time
    // of each pointer call, so a frame merely binds it again.
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: the shader sees byte 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    // The page's atlas image goes straight into the texture; the game never holds its pixels.
    _atlasTexture = Texture(0, 0, GL_RGBA, nullptr);
    // Fills whichever texture is bound, so it has to follow the Texture call directly.
    if (!tenfold_atlas_to_texture()) {
        platform::GetLog().Error("Renderer: the page holds no atlas image");
        glDeleteProgram(program);
        _program = 0;
        return;
    }
    glEnable(GL_BLEND);
    // Straight alpha in, and the drawing buffer's own alpha kept opaque for the page behind it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

// Also runs after a setup that stopped halfway, so names still at 0 are skipped. The context must
// still be current.
GlRenderer::~GlRenderer() {
    DropTexts();
    if (_atlasTexture) glDeleteTextures(1, &_atlasTexture);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool GlRenderer::DrawIfChanged(const engine::Engine& eng, int w, int h) {
    if (!_program) return false;
    _list.Collect(eng);
    // An unchanged picture returns before EndFrame, so cached texts do not age while the screen
    // stands still.
    if (_list.SameAsDrawn(w, h)) return false;
    // The smaller ratio lets the whole canvas fit, and the rest is split evenly. For a 1280 x 1920
    // buffer the scale is min(1.185, 1) = 1, _originX is (1280 - 1080) / 2 = 100 and _originY is
    // 0.
    _scale = std::min(w / engine::kCanvasWidth, h / engine::kCanvasHeight);
    _originX = (w - engine::kCanvasWidth * _scale) / 2;
    _originY = (h - engine::kCanvasHeight * _scale) / 2;
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    // The scenes' screen anchors fill the whole window (the desktop draws it the same way); a
    // scene without them shows this colour beside the canvas.
    glClearColor(kLetterbox[0], kLetterbox[1], kLetterbox[2], 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(_program);
    glUniform2f(_uViewport, float(w), float(h));
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Comes before the items, as TextureOf may create and bind textures while they are gathered;
    // the sampler reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    _placements.clear();
    for (const DrawItem& item : _list) {
        if (item.isText)
            DrawText(item);
        else
            DrawImage(item);
    }
    Flush();
    EndFrame();
    _list.MarkDrawn(w, h);
    return true;
}

// Texture coordinates are in pixels of the atlas page; Add divides them by the page size. Blending
// is skipped just when the shape, the tint and the sprite all allow it.
void GlRenderer::DrawImage(const DrawItem& image) {
    _polygons.clear();
    const bool quads = ImagePolygons(*image.sprite, image.rect, image.fill, image.plain, _polygons);
    // A fan's edges are cut diagonally and stay blended, as the desktop draws them.
    const bool opaque = quads && image.color.a >= 1 && image.sprite->opaque;
    for (const Polygon& p : _polygons)
        Add(image.world, _atlasTexture, false, _atlas->Page().width, _atlas->Page().height,
            image.color, p, opaque);
}

// The cache key does not include the loaded faces, so a face change has to empty the whole cache.
// Invalidating the list makes the next DrawIfChanged draw even if the nodes are the same.
void GlRenderer::DropTexts() {
    for (auto& [key, t] : _texts) {
        glDeleteTextures(1, &t.texture);
        if (t.outline) glDeleteTextures(1, &t.outline);
    }
    _texts.clear();
    _list.Invalidate();
}

// The pointer leads into _texts, whose entries stay put when others are added. It holds until
// EndFrame or DropTexts erases the entry, so use it at once.
const GlRenderer::TextTexture* GlRenderer::TextureOf(const TextRequest& request) {
    std::string& key = _textKey;  // kept between texts, for its memory
    key.assign(request.text);
    // Keeps the text apart from the numbers: without it, "7" at size 12 and "71" at size 2 would
    // both start with "712,". A new request field that affects layout must join the key, or texts
    // would share a wrong texture.
    key += '\x1f';
    for (int v : {request.pixelSize, request.minPixelSize, request.boxWidth, request.boxHeight,
                  int(request.align), request.outline, int(request.bold)}) {
        key += std::to_string(v);
        key += ',';
    }
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.lastUsed = _frame;
        return &it->second;
    }
    const LaidOutText laid = LayOutText(request, *_glyphs);
    // A text without coverage is not cached, so it is laid out again on each drawn frame.
    if (laid.fill.values.empty()) return nullptr;
    TextTexture entry;
    entry.texture = Texture(laid.fill.width, laid.fill.height, GL_RED, laid.fill.values.data());
    entry.width = laid.fill.width, entry.height = laid.fill.height;
    if (laid.outlineWidth > 0) {
        entry.outline =
            Texture(laid.outline.width, laid.outline.height, GL_RED, laid.outline.values.data());
        entry.outlineWidth = laid.outlineWidth;
    }
    entry.pixelSize = laid.pixelSize;
    entry.lines = laid.lines;
    entry.cut = laid.cut;
    entry.lastUsed = _frame;
    return &(_texts[key] = entry);
}

void GlRenderer::DrawText(const DrawItem& text) {
    // The request takes the scale, so glyphs are rasterised for buffer pixels rather than
    // stretched from canvas units.
    const TextTexture* t = TextureOf(RequestFor(text, _scale));
    if (!t) return;
    const TextBlock block = PlaceText(text, _scale, t->width, t->height, t->outlineWidth);
    auto quad = [](const engine::Rect& r, int w, int h) {
        return Polygon{{r.xMin, r.yMax, 0, 0},
                       {r.xMax, r.yMax, float(w), 0},
                       {r.xMax, r.yMin, float(w), float(h)},
                       {r.xMin, r.yMin, 0, float(h)}};
    };
    if (t->outline) {
        // The outline reaches out on both sides: a fill 100 pixels wide with an outline of 3 has
        // an outline texture 106 wide.
        const int o = 2 * t->outlineWidth;
        const engine::Color c = ColorsFor(text).outline;
        Add(text.world, t->outline, true, t->width + o, t->height + o, c,
            quad(block.outline, t->width + o, t->height + o));
    }
    engine::Color fill = ColorsFor(text).fill;
    // White and black replace the colour but keep its alpha. Hidden skips the fill alone: the
    // outline is still drawn and the placement below still recorded.
    if (_fillMode == TextFillMode::White) fill = {1, 1, 1, fill.a};
    if (_fillMode == TextFillMode::Black) fill = {0, 0, 0, fill.a};
    if (_fillMode != TextFillMode::Hidden)
        Add(text.world, t->texture, true, t->width, t->height, fill,
            quad(block.fill, t->width, t->height));
    // The font size goes back to canvas units: 24 pixels at scale 0.5 is reported as 48.
    _placements.push_back({text.node, text.text, BoundsUnder(text.world, text.rect),
                           BoundsUnder(text.world, t->outline ? block.outline : block.fill),
                           t->pixelSize / _scale, t->lines, t->cut});
}

void GlRenderer::Add(const engine::Affine& world, unsigned texture, bool coverage, int texW,
                     int texH, engine::Color color, const Polygon& polygon, bool opaque) {
    if (polygon.size() < 3) return;
    // Compared with the last run alone, since joining an earlier one would change what covers
    // what. Atlas, text, atlas therefore makes three runs.
    if (_runs.empty() || texture != _runs.back().texture || coverage != _runs.back().coverage ||
        opaque != _runs.back().opaque)
        _runs.push_back({texture, coverage, opaque, _batch.size(), 0});
    const std::uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    auto vertex = [&](const TexturedPoint& p) {
        // Canvas coordinates have their origin in the centre with y upwards; the result is in
        // buffer pixels from the top left. At scale 1 with _originX 100, canvas x 0 lands at 100 +
        // 540 = 640.
        const engine::Vec2 c = world.Apply({p.x, p.y});
        return Vertex{_originX + (c.x + engine::kCanvasWidth / 2) * _scale,
                      _originY + (engine::kCanvasHeight / 2 - c.y) * _scale,
                      p.u / texW,
                      p.v / texH,
                      r,
                      g,
                      b,
                      a};
    };
    const Vertex first = vertex(polygon[0]);
    Vertex previous = vertex(polygon[1]);
    // Fans out from the first point, which suits convex polygons: five points give three
    // triangles, nine vertices.
    for (std::size_t i = 2; i < polygon.size(); ++i) {
        const Vertex next = vertex(polygon[i]);
        _batch.insert(_batch.end(), {first, previous, next});
        previous = next;
    }
    _runs.back().count = _batch.size() - _runs.back().first;
}

// Relies on DrawIfChanged having bound the program, the vertex array and the buffer.
void GlRenderer::Flush() {
    // One upload for the whole frame, then a draw per run of one texture and blend state: each
    // upload costs a slow phone's page more than the draws.
    if (!_batch.empty())
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_batch.size() * sizeof(Vertex)), _batch.data(),
                     GL_STREAM_DRAW);
    // Starts as unknown because new text textures were bound during gathering and the last frame
    // may have ended with blending off.
    int coverage = -1, opaque = -1, texture = -1;  // what the context holds; -1 unknown
    for (const Run& run : _runs) {
        if (run.count == 0) continue;
        if (int(run.texture) != texture) glBindTexture(GL_TEXTURE_2D, run.texture);
        if (int(run.coverage) != coverage) glUniform1i(_uCoverage, run.coverage ? 1 : 0);
        if (int(run.opaque) != opaque) {
            if (run.opaque)
                glDisable(GL_BLEND);
            else
                glEnable(GL_BLEND);
        }
        texture = int(run.texture), coverage = int(run.coverage), opaque = int(run.opaque);
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    }
    _batch.clear();
    _runs.clear();
}

void GlRenderer::EndFrame() {
    ++_frame;
    for (auto it = _texts.begin(); it != _texts.end();) {
        // A text last used in frame 10 goes when _frame reaches 101, after 90 drawn frames without
        // it. Texts of the frame just drawn are 1 old here and stay.
        if (_frame - it->second.lastUsed > kKeepTextFrames) {
            glDeleteTextures(1, &it->second.texture);
            if (it->second.outline) glDeleteTextures(1, &it->second.outline);
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend::web
