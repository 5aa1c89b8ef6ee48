// tenfold in a web page: the data folder is read back from IndexedDB, then the game runs one
// engine step and one WebGL frame per animation frame of the browser.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "content/art/atlas_layout.h"
#include "content/scenes/register_scenes.h"
#include "content/views/readable_texts.h"
#include "core/game_manager.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"
#include "frontend/web/gl_renderer.h"
#include "frontend/web/text_raster.h"
#include "frontend/web/web_audio.h"
#include "online/name_input.h"
#include "platform/platform.h"
#include "platform/web/data_sync.h"
#include "services/services.h"
#include "services/web/hosted_services.h"

// tenfold_library.js
extern "C" {
// Reads the saved data folder back, then calls tenfold_start(app).
void tenfold_mount_data(const char* dir, void* app);
void tenfold_install_page_events(const char* canvasId);
void tenfold_leave_page();
void tenfold_set_text_input(int active);
// The page address's query parameter `name`, malloc'ed; null when absent.
char* tenfold_page_parameter(const char* name);
// Where the page's atlas image (atlas.png) holds each sprite: atlas.json's text, malloc'ed.
char* tenfold_atlas_layout();
}

namespace frontend::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr std::uint64_t kTypingCheckFrames = 8;

// Everything the page keeps alive between animation frames.
struct WebApp {
    engine::Atlas atlas;
    CanvasGlyphs glyphs;
    WebAudio audio;  // outlives the engine, whose players stop on teardown
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GlRenderer> renderer;
    double cssWidth = engine::kCanvasWidth, cssHeight = engine::kCanvasHeight;
    int pixelWidth = 0, pixelHeight = 0;
    double pixelRatio = 0;
    double lastFrameMs = 0;
    double firstFrameMs = -1;  // page time at the end of the first frame
    std::uint64_t frames = 0;
    std::uint64_t framesDrawn = 0;  // frames whose picture changed
    double workMs = 0;              // time spent inside frames, for the frame-rate report
    bool left = false;
    bool typing = false;        // a name field is open
    bool pressed = false;       // a pointer went down or up, or a key, since the last frame
    bool windowChanged = true;  // the page was resized (or turned, or zoomed) since it was measured
};

// The page's callbacks carry no context of their own; they reach the game through this.
WebApp* g_app = nullptr;

// A malloc'ed string from the page, freed.
std::string TakeString(char* text) {
    std::unique_ptr<char, decltype(&std::free)> value(text, &std::free);
    return value ? std::string(value.get()) : std::string();
}

std::string PageParameter(const char* name) {
    return TakeString(tenfold_page_parameter(name));
}

void InstallServices(engine::Engine& engine) {
    auto post = engine.Poster();
    services::WebServicesSettings settings;
    settings.enabled = services::LocalServicesEnabledByEnvironment();
    settings.dataDir = platform::GetStorage().DataDir();
    // index.html?documents=http://127.0.0.1:5984/ names a document server for this visit.
    settings.documentsUrl = PageParameter("documents");
    // index.html?scores=http://127.0.0.1:5985/ names a score service for this visit.
    settings.scoresUrl = PageParameter("scores");
    services::Current().hosted = std::make_unique<services::WebServices>(settings, post);
    services::Current().inAppReview = std::make_unique<services::DesktopInAppReview>(
        services::DesktopInAppReviewSettings{}, post);
}

// The page's safe-area inset at the top (0) or bottom (1) in CSS pixels: env(safe-area-inset-*)
// as index.html measures it on a resize.
float SafeInset(int edge) {
    return float(EM_ASM_DOUBLE(
        {
            var inset = window.tenfoldSafeArea;
            return inset ? ($0 ? inset.bottom : inset.top) : 0;
        },
        edge));
}

// The canvas element fills the page; its drawing buffer follows it in device pixels. Measured
// again only after the window changed: asking the page each frame cost a slow phone's frames.
void FitCanvas(WebApp& app) {
    // A window dragged to another screen changes its ratio without a resize.
    const double ratio = emscripten_get_device_pixel_ratio();
    if (!app.windowChanged && ratio == app.pixelRatio) return;
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    if (w <= 0 || h <= 0) return;  // not laid out yet: asked again next frame
    app.windowChanged = false;
    app.pixelRatio = ratio;
    const int pw = std::max(1, int(std::lround(w * ratio)));
    const int ph = std::max(1, int(std::lround(h * ratio)));
    if (pw != app.pixelWidth || ph != app.pixelHeight) {
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        app.pixelWidth = pw;
        app.pixelHeight = ph;
    }
    app.cssWidth = w;
    app.cssHeight = h;
    // Pointer events arrive in CSS pixels, and the page measures the notch and the home
    // indicator in them (index.html).
    const engine::ScreenMapping mapping{float(w), float(h), SafeInset(0), SafeInset(1)};
    const engine::ScreenMapping& now = app.engine->Mapping();
    if (mapping.windowWidth != now.windowWidth || mapping.windowHeight != now.windowHeight ||
        mapping.safeTop != now.safeTop || mapping.safeBottom != now.safeBottom)
        app.engine->SetScreenMapping(mapping);
}

void Frame(void* data) {
    WebApp& app = *static_cast<WebApp*>(data);
    FitCanvas(app);
    const double now = emscripten_get_now();
    // A long stall (a hidden tab, a debugger) counts as one short frame.
    const float dt = app.lastFrameMs > 0 ? float(std::min((now - app.lastFrameMs) / 1000, 0.1)) : 0;
    app.lastFrameMs = now;
    app.engine->Step(dt);
    // Looking for an open name field walks the whole scene, a good part of a slow phone's frame:
    // after a press, a release or a key, and otherwise a few times a second (a field opened by
    // the game itself gets the keyboard within kTypingCheckFrames).
    if (app.pressed || app.frames % kTypingCheckFrames == 0) {
        app.pressed = false;
        if (const bool typing = tenfold::NameInputActive(*app.engine); typing != app.typing) {
            app.typing = typing;
            tenfold_set_text_input(typing ? 1 : 0);
        }
    }
    // A picture that did not change is not drawn again: the page keeps showing the last one.
    if (app.renderer->DrawIfChanged(*app.engine, app.pixelWidth, app.pixelHeight))
        ++app.framesDrawn;
    ++app.frames;
    const double end = emscripten_get_now();
    app.workMs += end - now;
    if (app.firstFrameMs < 0) {
        app.firstFrameMs = end;  // when the player can see it
    } else {
        // Off the first frame's path: its texts need only the main face.
        if (app.frames == 2) LoadFallbackFaces();
        app.audio.LoadNextClip();
    }
    if (app.engine->QuitRequested() && !app.left) {
        app.left = true;
        tenfold_leave_page();
    }
}

// What a start needs neither the saved folder nor the atlas for: done while the page reads
// those. Null when this browser cannot run the game (logged).
std::unique_ptr<WebApp> Prepare() {
    auto bundle = std::make_unique<platform::Platform>();
    bundle->storage = std::make_unique<platform::Storage>(platform::kWebDataDir);
    platform::Install(std::move(bundle));

    auto app = std::make_unique<WebApp>();
    // The drawing buffer at its size before the context is made, not made twice.
    const double ratio = emscripten_get_device_pixel_ratio();
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    if (w > 0 && h > 0) {
        app->pixelWidth = std::max(1, int(std::lround(w * ratio)));
        app->pixelHeight = std::max(1, int(std::lround(h * ratio)));
        emscripten_set_canvas_element_size(kCanvas, app->pixelWidth, app->pixelHeight);
    }
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.antialias = false;
    attributes.depth = false;
    attributes.stencil = false;
    // The renderer needs no extension; turning them all on cost a slow phone a tenth of a second.
    attributes.enableExtensionsByDefault = false;
    const auto context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        platform::GetLog().Error("tenfold: this browser offers no WebGL2");
        EM_ASM(document.body.classList.add('no-webgl'));
        return nullptr;
    }
    return app;
}

// Once the saved folder is read and the page holds the atlas: the game itself.
void Start(std::unique_ptr<WebApp> app) {
    std::string error;
    std::optional<engine::Atlas> atlas =
        tenfold::content::AtlasFromLayoutJson(TakeString(tenfold_atlas_layout()), &error);
    if (!atlas) {
        platform::GetLog().Error("tenfold: " + error);
        return;
    }
    app->atlas = std::move(*atlas);
    app->renderer = std::make_unique<GlRenderer>(app->atlas, app->glyphs);
    if (!app->renderer->Ok()) return;
    app->engine = std::make_unique<engine::Engine>(&app->audio);
    app->engine->SetErrorSink(platform::LogError);
    InstallServices(*app->engine);
    tenfold::content::RegisterScenes(*app->engine);
    app->engine->LoadScene("Home");
    FitCanvas(*app);
    g_app = app.release();  // lives as long as the page
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, g_app, false,
                                   [](int, const EmscriptenUiEvent*, void* data) -> EM_BOOL {
                                       static_cast<WebApp*>(data)->windowChanged = true;
                                       return false;
                                   });
    tenfold_install_page_events("canvas");
    emscripten_set_main_loop_arg(Frame, g_app, 0, false);
}

// What the page's tests read: the scene, the record's progress, and where a node is drawn.
std::string StateJson() {
    nlohmann::json state = {{"ready", g_app != nullptr}};
    if (!g_app) return state.dump();
    const auto& data = tenfold::GameManager::CurrentGameData();
    int filled = 0;
    for (bool cell : data.gridStatus) filled += cell ? 1 : 0;
    state["scene"] = g_app->engine->ActiveSceneName();
    state["loading"] = g_app->engine->IsLoadPending();
    state["frames"] = g_app->frames;
    state["framesDrawn"] = g_app->framesDrawn;
    state["workMs"] = g_app->workMs;
    state["firstFrameMs"] = g_app->firstFrameMs;
    state["score"] = data.currentScore;
    state["highScore"] = data.highScore;
    state["tutorialStep"] = data.currentTutorialStep;
    state["tutorialDone"] = data.isTutorialDone;
    state["filledCells"] = filled;
    state["faces"] = g_app->glyphs.FaceCount();
    state["facesLoaded"] = LoadedPageFaces();
    return state.dump();
}

// The texts of the last frame drawn, for the page's tests of contrast and fit: boxes in canvas
// units and in CSS pixels.
std::string TextsJson() {
    nlohmann::json out = nlohmann::json::array();
    if (!g_app) return out.dump();
    const std::set<const engine::Node*> readable = tenfold::content::ReadableTexts(*g_app->engine);
    const engine::ScreenMapping& m = g_app->engine->Mapping();
    auto rect = [&](const engine::Rect& r) {
        const engine::Vec2 a = m.CanvasToScreen({r.xMin, r.yMax});
        const engine::Vec2 b = m.CanvasToScreen({r.xMax, r.yMin});
        return nlohmann::json{{"xMin", r.xMin}, {"yMin", r.yMin}, {"xMax", r.xMax},
                              {"yMax", r.yMax}, {"left", a.x},    {"top", a.y},
                              {"right", b.x},   {"bottom", b.y}};
    };
    for (const TextPlacement& t : g_app->renderer->Texts()) {
        nlohmann::json entry = {{"text", t.text},         {"box", rect(t.box)},
                                {"drawn", rect(t.drawn)}, {"fontSize", t.fontSize},
                                {"lines", t.lines},       {"cut", t.cut}};
        if (t.node) {
            entry["path"] = t.node->Path();
            entry["readable"] = readable.count(t.node) > 0;
            if (const auto* text = t.node->GetComponent<engine::Text>()) {
                entry["color"] = {text->color.r, text->color.g, text->color.b, text->color.a};
                entry["nodeFontSize"] = text->fontSize;
            }
        }
        out.push_back(std::move(entry));
    }
    return out.dump();
}

// One text laid out as the renderer lays it out: its coverage as hex, row by row, and the runs of
// its first line (their faces, in the fallback order).
std::string LaidOutJson(const char* utf8, int pixelSize, int bold) {
    TextRequest request;
    request.text = utf8;
    request.pixelSize = request.minPixelSize = pixelSize;
    request.bold = bold != 0;
    CanvasGlyphs glyphs;
    const LaidOutText laid = LayOutText(request, glyphs);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string coverage;
    coverage.reserve(laid.fill.values.size() * 2);
    for (std::uint8_t v : laid.fill.values) {
        coverage += kHex[v >> 4];
        coverage += kHex[v & 15];
    }
    nlohmann::json runs = nlohmann::json::array();
    const std::string line = request.text.substr(0, request.text.find('\n'));
    for (const TextRun& run : ItemizeLine(line, glyphs.FaceCount(), [&](int face, char32_t c) {
             return glyphs.HasGlyph(face, c);
         }))
        runs.push_back({{"text", run.utf8}, {"face", run.face}, {"rightToLeft", run.rightToLeft}});
    return nlohmann::json{{"width", laid.fill.width},
                          {"height", laid.fill.height},
                          {"coverage", coverage},
                          {"runs", runs}}
        .dump();
}

std::string NodeJson(const char* path) {
    nlohmann::json out = {{"found", false}};
    const engine::Node* node = g_app ? g_app->engine->Find(path) : nullptr;
    if (!node) return out.dump();
    const engine::Vec3 world = node->WorldPosition();
    const engine::Vec2 css = g_app->engine->Mapping().CanvasToScreen({world.x, world.y});
    out = {{"found", true},
           {"active", node->ActiveInHierarchy()},
           {"x", css.x},
           {"y", css.y},
           {"canvasX", world.x},
           {"canvasY", world.y},
           {"cssPerUnit", g_app->engine->Mapping().Scale()}};
    if (const auto* text = node->GetComponent<engine::Text>()) out["text"] = text->text;
    return out.dump();
}

}  // namespace
}  // namespace frontend::web

using frontend::web::g_app;

extern "C" {

EMSCRIPTEN_KEEPALIVE void tenfold_start(void* app) {
    frontend::web::Start(
        std::unique_ptr<frontend::web::WebApp>(static_cast<frontend::web::WebApp*>(app)));
}

EMSCRIPTEN_KEEPALIVE void tenfold_pointer(int kind, int pointer, float x, float y) {
    if (!g_app) return;
    if (kind != 1) g_app->pressed = true;
    if (kind == 0) g_app->engine->PointerDown(pointer, {x, y});
    if (kind == 1) g_app->engine->PointerMove(pointer, {x, y});
    if (kind == 2) g_app->engine->PointerUp(pointer, {x, y});
}

EMSCRIPTEN_KEEPALIVE void tenfold_back() {
    if (!g_app) return;
    g_app->pressed = true;
    g_app->engine->PressBack();
}

EMSCRIPTEN_KEEPALIVE int tenfold_key_text(const char* utf8) {
    if (!g_app) return 0;
    g_app->pressed = true;
    return tenfold::NameInputText(*g_app->engine, utf8) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int tenfold_text_input_active() {
    return g_app && g_app->typing ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int tenfold_key_backspace() {
    if (!g_app) return 0;
    g_app->pressed = true;
    return tenfold::NameInputBackspace(*g_app->engine) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tenfold_visibility(int hidden) {
    if (!g_app) return;
    g_app->engine->NotifyBackground(hidden != 0);
    if (hidden) {
        // A hidden page gets no more animation frames: the pause is heard, and whatever it saves
        // stored, now.
        g_app->engine->Step(0);
        platform::RequestDataSync();
    } else {
        g_app->lastFrameMs = 0;
    }
}

EMSCRIPTEN_KEEPALIVE const char* tenfold_state() {
    static std::string text;
    text = frontend::web::StateJson();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void tenfold_text_faces_changed() {
    if (!g_app) return;
    g_app->glyphs.FacesChanged();
    g_app->renderer->DropTexts();
}

// 0: as drawn, 1: fills left out, 2: white, 3: black (the contrast tests).
EMSCRIPTEN_KEEPALIVE void tenfold_set_text_fill_mode(int mode) {
    if (g_app) g_app->renderer->SetTextFillMode(frontend::TextFillMode(std::clamp(mode, 0, 3)));
}

EMSCRIPTEN_KEEPALIVE const char* tenfold_texts() {
    static std::string text;
    text = frontend::web::TextsJson();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tenfold_lay_out_text(const char* utf8, int pixelSize, int bold) {
    static std::string text;
    text = frontend::web::LaidOutJson(utf8, pixelSize, bold);
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tenfold_node(const char* path) {
    static std::string text;
    text = frontend::web::NodeJson(path);
    return text.c_str();
}

}  // extern "C"

int main() {
    std::unique_ptr<frontend::web::WebApp> app = frontend::web::Prepare();
    if (!app) return 0;
    frontend::web::LoadPageFaces();  // the game starts once the main face is there
    // The page keeps running; the game starts once the data folder is read.
    tenfold_mount_data(platform::kWebDataDir, app.release());
    return 0;
}
