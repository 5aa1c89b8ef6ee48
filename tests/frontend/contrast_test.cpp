// Readable contrast measured on rendered frames: every text the player can read (the topmost
// layer: what no dim covers) stands out from what is drawn right behind its glyphs by the WCAG 2
// AA ratios, 4.5:1, or 3:1 for large text. Each screen is drawn three times: with the text fills
// left out (what is behind the glyphs, outlines included), in white and in black (where the
// glyphs cover the pixel fully). Icons (the keys, cups, chests, rotations, the hold frame and the
// buttons' pictures) need 3:1 along their edges, where their shape meets what is behind them:
// each is drawn with and without its picture, and the pixels it changes are its shape.

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/sprite_names.h"
#include "content/views/readable_texts.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/image.h"
#include "engine/text.h"
#include "scene_frames.h"

namespace frontend {
namespace {

// 24 pt: 32 dp, 84 pixels on a 1080-pixel-wide phone at 2.625 pixels per dp.
constexpr float kLargeText = 84;

float Linear(std::uint8_t v) {
    float c = v / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(float r, float g, float b) {
    return 0.2126f * r + 0.7152f * g + 0.0722f * b;
}
float Ratio(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

struct Screen {
    const char* name;
    const char* scene;
    std::function<void(support::Harness&)> open;  // after the scene's first second
};

void TapNode(support::Harness& h, const char* name) {
    h.Tap(h.CentreOf(h.Get(name)));
    h.StepSeconds(1.5);
}

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"home", "Home", [](support::Harness&) {}},
        {"check-in calendar", "Home", [](support::Harness& h) { TapNode(h, "CheckinButton"); }},
        {"name popup", "Home", [](support::Harness& h) { TapNode(h, "LeaderboardButton"); }},
        {"leaderboard", "Home",
         [](support::Harness& h) {
             // A named player: the list, with the player first on the podium in gold.
             tenfold::GameManager::OnSaveUserData(7, "Ann");
             tenfold::GameManager::CurrentGameData().highScore = 1234;
             TapNode(h, "LeaderboardButton");
             h.StepSeconds(3);
         }},
        {"game", "Game", [](support::Harness&) {}},
        {"settings", "Game", [](support::Harness& h) { TapNode(h, "SettingsButton"); }},
        {"more rotations", "Game", [](support::Harness& h) { TapNode(h, "MoreRotateButton"); }},
        {"more keys", "Game", [](support::Harness& h) { TapNode(h, "GetKeysButton"); }},
        {"lets start", "Game",
         [](support::Harness& h) {
             tenfold::GameEvents::OnShowLetsStart();
             h.StepSeconds(1);
         }},
        {"new best", "Game",
         [](support::Harness& h) {
             tenfold::GameEvents::OnNewBest();
             h.StepSeconds(0.8);
         }},
        {"rating", "Game",
         [](support::Harness& h) {
             tenfold::GameEvents::OnShowRatingPopup();
             h.StepSeconds(1.5);
         }},
        {"end of game", "Game",
         [](support::Harness& h) {
             tenfold::GameEvents::GameOver();
             h.StepSeconds(4);
         }},
    };
    return screens;
}

bool IsIcon(std::string_view sprite) {
    namespace s = tenfold::content::sprites;
    for (std::string_view icon :
         {s::kIconKey, s::kIconRotation, s::kIconChestClosed, s::kIconChestOpen, s::kIconCup,
          s::kIconPodium, s::kIconGear, s::kIconPlay, s::kIconHome, s::kIconRestart, s::kIconSound,
          s::kIconSoundOff, s::kIconMusic, s::kIconMusicOff, s::kIconClose, s::kHoldFrame})
        if (sprite == icon) return true;
    return false;
}

float PixelLuminance(const std::vector<std::uint8_t>& px, std::size_t i) {
    return Luminance(Linear(px[i]), Linear(px[i + 1]), Linear(px[i + 2]));
}

class Contrast : public testing::SceneFrames, public ::testing::WithParamInterface<std::size_t> {
protected:
    // The icons drawn after the last dim shown.
    void Icons(const engine::Node& node, std::vector<engine::Image*>& icons) {
        if (!node.ActiveInHierarchy()) return;
        auto* image = node.GetComponent<engine::Image>();
        if (image && image->Enabled() && image->color.a > 0.05f &&
            image->sprite == tenfold::content::sprites::kDim)
            icons.clear();
        if (image && image->Enabled() && image->color.a > 0.5f && IsIcon(image->sprite))
            icons.push_back(const_cast<engine::Image*>(image));
        for (std::size_t i = 0; i < node.ChildCount(); ++i) Icons(node.Child(i), icons);
    }
    std::vector<std::uint8_t> Frame(TextFillMode mode) {
        renderer->SetTextFillMode(mode);
        renderer->Draw(h.Engine());
        std::vector<std::uint8_t> px(std::size_t(canvas->Width()) * canvas->Height() * 3);
        for (int y = 0; y < canvas->Height(); ++y)
            for (int x = 0; x < canvas->Width(); ++x) {
                auto p = canvas->Pixel(x, y);
                std::copy(p.begin(), p.begin() + 3,
                          &px[(std::size_t(y) * canvas->Width() + x) * 3]);
            }
        return px;
    }
};

TEST_P(Contrast, EveryReadableTextStandsOutFromWhatIsBehindIt) {
    const Screen& screen = Screens()[GetParam()];
    ASSERT_TRUE(h.Boot(screen.scene));
    h.StepSeconds(1);
    screen.open(h);
    constexpr int kW = 540, kH = 960;
    Draw(kW, kH, {}, /*step=*/false);
    if (const char* dir = std::getenv("TENFOLD_TEST_SHOTS"))
        canvas->WritePng(std::string(dir) + "/contrast-" + screen.name + ".png", nullptr);
    const std::set<const engine::Node*> readable = tenfold::content::ReadableTexts(h.Engine());
    const auto behind = Frame(TextFillMode::Hidden);
    const auto white = Frame(TextFillMode::White);
    const auto black = Frame(TextFillMode::Black);
    const engine::ScreenMapping& m = h.Engine().Mapping();
    int measured = 0;
    for (const TextPlacement& t : renderer->Texts()) {
        if (!readable.count(t.node)) continue;
        const engine::Color c = t.node->GetComponent<engine::Text>()->color;
        const engine::Vec2 a = m.CanvasToScreen({t.drawn.xMin, t.drawn.yMax});
        const engine::Vec2 b = m.CanvasToScreen({t.drawn.xMax, t.drawn.yMin});
        std::vector<float> ratios;
        for (int y = std::max(0, int(a.y)); y < std::min(kH, int(b.y) + 1); ++y)
            for (int x = std::max(0, int(a.x)); x < std::min(kW, int(b.x) + 1); ++x) {
                const std::size_t i = (std::size_t(y) * kW + x) * 3;
                // Fully covered by a glyph: the white and the black fill differ by all of it.
                if (white[i + 1] - black[i + 1] < 0.9f * 255 * c.a) continue;
                float bg[3], fg[3];
                const float want[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) {
                    bg[k] = Linear(behind[i + k]);
                    float mixed = want[k] * c.a * 255 + behind[i + k] * (1 - c.a);
                    fg[k] = Linear(std::uint8_t(std::clamp(mixed, 0.0f, 255.0f)));
                }
                ratios.push_back(
                    Ratio(Luminance(fg[0], fg[1], fg[2]), Luminance(bg[0], bg[1], bg[2])));
            }
        if (ratios.size() < 12) continue;  // covered by something drawn later
        ++measured;
        // Nearly every glyph pixel must pass: a fifth may sit over a busy spot.
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 5, ratios.end());
        const float ratio = ratios[ratios.size() / 5];
        const float need = t.fontSize >= kLargeText ? 3.0f : 4.5f;
        EXPECT_GE(ratio, need) << screen.name << ": \"" << t.text << "\" at " << t.node->Path()
                               << " (size " << t.fontSize << ")";
    }
    EXPECT_GT(measured, 0) << screen.name;
}

TEST_P(Contrast, EveryIconStandsOutFromWhatIsBehindIt) {
    const Screen& screen = Screens()[GetParam()];
    ASSERT_TRUE(h.Boot(screen.scene));
    h.StepSeconds(1);
    screen.open(h);
    // At the phone's own size: a thin outline must show where the player sees it.
    constexpr int kW = 1080, kH = 1920;
    Draw(kW, kH, {}, /*step=*/false);
    if (const char* dir = std::getenv("TENFOLD_TEST_SHOTS"))
        canvas->WritePng(std::string(dir) + "/icons-" + screen.name + ".png", nullptr);
    std::vector<engine::Image*> icons;
    h.Engine().ForEachRoot([&](const engine::Node& root) { Icons(root, icons); });
    const auto with = Frame(TextFillMode::AsIs);
    for (engine::Image* icon : icons) {
        icon->SetEnabled(false);
        const auto behind = Frame(TextFillMode::AsIs);
        icon->SetEnabled(true);
        // Drawn in black, the icon's opaque shape shows apart from its soft shadow and glow.
        const engine::Color colour = icon->color;
        icon->color = {0, 0, 0, colour.a};
        const auto black = Frame(TextFillMode::AsIs);
        icon->color = colour;
        std::vector<bool> shape(std::size_t(kW) * kH);
        for (std::size_t p = 0; p < shape.size(); ++p)
            shape[p] = std::max({black[p * 3], black[p * 3 + 1], black[p * 3 + 2]}) < 24 &&
                       std::max({behind[p * 3], behind[p * 3 + 1], behind[p * 3 + 2]}) >= 24;
        auto outside = [&](int x, int y) {
            return x < 0 || y < 0 || x >= kW || y >= kH || !shape[std::size_t(y) * kW + x];
        };
        // Its edge stands out through the outline, or where the outline merges with a dark
        // ground, through the fill inside it.
        std::vector<float> rimRatios, fillRatios;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (outside(x, y)) continue;
                int depth = 0;
                while (depth < 6 && !outside(x - depth - 1, y) && !outside(x + depth + 1, y) &&
                       !outside(x, y - depth - 1) && !outside(x, y + depth + 1))
                    ++depth;
                const std::size_t i = (std::size_t(y) * kW + x) * 3;
                const float r = Ratio(PixelLuminance(with, i), PixelLuminance(behind, i));
                if (depth < 4) rimRatios.push_back(r);
                if (depth >= 6) fillRatios.push_back(r);
            }
        if (rimRatios.size() < 12) continue;  // covered by something drawn later
        // Most of the band must pass; a few pixels sit over a busy spot or an edge's blur.
        auto mostly = [](std::vector<float>& ratios) {
            if (ratios.empty()) return 0.0f;
            const std::size_t at = ratios.size() * 2 / 5;
            std::nth_element(ratios.begin(), ratios.begin() + at, ratios.end());
            return ratios[at];
        };
        EXPECT_GE(std::max(mostly(rimRatios), mostly(fillRatios)), 3.0f)
            << screen.name << ": " << icon->sprite << " at " << icon->GetNode().Path();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Contrast, ::testing::Range<std::size_t>(0, Screens().size()),
                         [](const auto& info) {
                             std::string n = Screens()[info.param].name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
}  // namespace frontend
