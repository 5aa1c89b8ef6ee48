/*
 * Lays out a showcase scene: labelled sprites in a grid, a sample of the board, button states,
 * text sizes, looping tweens and a few plain shapes. BuildGallery creates the canvas root, and
 * each Build function then adds its own nodes under it at fixed coordinates, with y growing
 * upwards. BuildTweens also hands its nodes to a GalleryAnimator, which sets them moving when its
 * Start runs. RegisterGallery gives the engine BuildGallery as the scene's builder.
 */
#include "content/gallery/gallery.h"

#include <algorithm>
#include <string>

#include "content/art/sprite_names.h"
#include "content/art/sprites.h"
#include "content/views/view_building.h"
#include "engine/atlas.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/slider.h"
#include "engine/text.h"

namespace tenfold::content::gallery {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
namespace sp = sprites;

engine::Image& AddImage(Node& parent, std::string name, std::string_view sprite, Vec2 at, Vec2 size,
                        Color color = Color::White()) {
    Node& n = Place(parent, std::move(name), at, size);
    auto& image = n.AddComponent<engine::Image>();
    image.sprite = std::string(sprite);
    image.color = color;
    // The images are there to be looked at, so they stay out of pointer hit testing.
    image.raycastTarget = false;
    return image;
}

// Returns the component so that a caller can set what the parameters leave out, such as the
// colour.
engine::Text& AddText(Node& parent, std::string name, std::string text, Vec2 at, Vec2 size,
                      float fontSize, bool bold = false,
                      engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    Node& n = Place(parent, std::move(name), at, size);
    auto& t = n.AddComponent<engine::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.bold = bold;
    t.alignment = align;
    return t;
}

// Starts the gallery's endless tweens once the scene is live.
class GalleryAnimator final : public engine::Component {
public:
    // None of these pointers is owned. Start dereferences all of them unchecked, so BuildTweens
    // has to fill in each one before the scene goes live.
    Node* spinner = nullptr;
    Node* pulse = nullptr;
    engine::Image* countdown = nullptr;
    engine::Image* progress = nullptr;
    Node* hand = nullptr;
    engine::Image* sparkle = nullptr;
    engine::Slider* slider = nullptr;

    void Start() override {
        auto& tweens = GetEngine().Tweens();
        using engine::Ease;
        using engine::LoopType;
        // A whole relative turn ends at the angle it began with, so restarting the loop shows no
        // jump.
        tweens.LocalRotate(*spinner, -360, 3)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Restart);
        // Yoyo plays each second pass backwards: up to 1.2 in 0.6 s and back in another 0.6 s,
        // without a jump.
        tweens.Scale(*pulse, 1.2f, 0.6f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        // The tween is given just its end value, so the start has to be set first. The ring
        // empties over four seconds and then springs back to full.
        countdown->fillAmount = 1;
        tweens.FillAmount(*countdown, 0, 4).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
        progress->fillAmount = 0;
        tweens.FillAmount(*progress, 1, 3).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
        tweens.LocalMoveY(*hand, 30, 0.7f)
            .SetRelative()
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
        tweens.Fade(*sparkle, 0.15f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        slider->SetNormalizedValue(0);
        // The tween runs in the slider's own units, so it ends at maxValue (10 as built here),
        // whereas the reset before it is normalized.
        tweens.SliderValue(*slider, slider->maxValue, 2.5f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
};

void BuildSpriteGrid(Node& root) {
    for (int i = 0; i < int(sp::kAll.size()); ++i) {
        std::string name(sp::kAll[i]);
        Vec2 c = SpriteCentre(i);
        // The tile sits 12 below the sprite's centre to leave room for the label. The sprite is
        // placed 12 up inside it, which brings it back to exactly SpriteCentre(i).
        Node& cell =
            Place(root, "Cell_" + name, {c.x, c.y - 12}, {kCellSize.x - 8, kCellSize.y - 8});
        auto& tile = cell.AddComponent<engine::Image>();
        tile.color = {0.08f, 0.1f, 0.32f, 0.28f};
        tile.raycastTarget = false;
        // Shown at its own size and scaled down, so nine-slice borders keep their shape.
        auto info = DescribeSprite(name).value_or(tenfold::content::SpriteInfo{104, 104, 0});
        Node& sprite =
            AddImage(cell, name, name, {0, 12}, {float(info.width), float(info.height)}).GetNode();
        // The smaller ratio makes the longer side 104: a 208 x 52 sprite gets min(0.5, 2) = 0.5
        // and shows as 104 x 26. Sprites smaller than 104 are enlarged in the same way.
        float fit = std::min(104.0f / info.width, 104.0f / info.height);
        sprite.transform.localScale = {fit, fit, 1};
        std::string label = name;
        for (char& ch : label)
            if (ch == '_') ch = ' ';
        AddText(cell, "Label", label, {0, -55}, {kCellSize.x - 10, 30}, 17);
    }
}

void BuildBoardSample(Node& root) {
    Node& board = AddImage(root, "Board", sp::kBoard, {-255, -370}, {520, 330}).GetNode();
    const std::string_view blocks[3][5] = {
        {sp::kBlockRed, sp::kBlockGreen, sp::kBlockViolet, sp::kBlockCyan, sp::kBlockBlue},
        {sp::kBlockOrange, sp::kBlockYellow, sp::kBlockPink, "", sp::kBlockGrey},
        {sp::kBlockBlue, sp::kBlockBlue, sp::kBlockBlue, sp::kBlockBlue, sp::kBlockBlue}};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            // Cells are 96 apart and 92 wide, leaving a gap of 4. Columns run from -192 to 192 and
            // rows from 96 down to -96, so the sample is centred on its board.
            Vec2 at{-192.0f + col * 96, 96.0f - row * 96};
            std::string id = std::to_string(row * 5 + col);
            AddImage(board, "Well" + id, sp::kCellEmpty, at, {92, 92});
            if (!blocks[row][col].empty())
                AddImage(board, "Block" + id, blocks[row][col], at, {92, 92});
            else
                AddImage(board, "Hover" + id, sp::kCellHover, at, {92, 92});
            // The bottom row is the one full of a single colour, so it shows the line preview,
            // added last to lie over the well and the block.
            if (row == 2) AddImage(board, "Preview" + id, sp::kCellLinePreview, at, {92, 92});
        }
}

// These are images of the button states with labels on top; no button behaviour is attached.
void BuildButtons(Node& root) {
    struct Sample {
        std::string_view sprite, label;
        float y;
    };
    const Sample samples[] = {{sp::kButtonNormal, "Play", -262},
                              {sp::kButtonBluePressed, "Pressed", -380},
                              {sp::kButtonDisabled, "Disabled", -498}};
    for (const Sample& s : samples) {
        Node& button =
            AddImage(root, std::string(s.label) + "Button", s.sprite, {190, s.y}, {300, 112})
                .GetNode();
        AddText(button, "Text", std::string(s.label), {0, 4}, {280, 100}, 46, true).color = {1, 1,
                                                                                             1, 1};
    }
    const std::string_view rounds[] = {sp::kButtonRoundNormal, sp::kButtonRoundPressed,
                                       sp::kButtonRoundDisabled};
    const std::string_view glyphs[] = {sp::kIconGear, sp::kIconMusic, sp::kIconSoundOff};
    // The step of 118 matches the spacing of the wide buttons, giving -262, -380 and -498, so the
    // two columns line up.
    for (int i = 0; i < 3; ++i) {
        Node& b = AddImage(root, "Round" + std::to_string(i), rounds[i], {430, -262.0f - i * 118},
                           {116, 116})
                      .GetNode();
        AddImage(b, "Glyph", glyphs[i], {0, 4}, {70, 70});
    }
}

void BuildTexts(Node& root) {
    const float sizes[] = {24, 36, 48, 64, 96};
    float x = -525;
    for (float size : sizes) {
        // The box widens with the font, and x tracks its left edge: size 24 gets a width of 76
        // centred at -487, and the next box starts at -525 + 76 + 12 = -437.
        float width = size * 2.5f + 16;
        AddText(root, "Size" + std::to_string(int(size)), "Aa" + std::to_string(int(size)),
                {x + width / 2, -640}, {width, 110}, size, size >= 64,
                engine::TextAlign::LowerCenter);
        x += width + 12;
    }
    AddText(root, "Sample", "Tap, drag and clear\nlines in colour!", {292, -140}, {440, 110}, 36,
            false)
        .color = {1, 0.96f, 0.75f, 1};
}

GalleryAnimator& BuildTweens(Node& root) {
    auto& animator = root.AddComponent<GalleryAnimator>();
    const float y = -762;
    // Added before the coloured ring so that it lies behind it and shows through as the countdown
    // empties.
    AddImage(root, "RingBack", sp::kRing, {-460, y}, {110, 110}, {0.1f, 0.12f, 0.35f, 0.45f});
    auto& ring =
        AddImage(root, "Countdown", sp::kRing, {-460, y}, {110, 110}, {1, 0.85f, 0.25f, 1});
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.fillOrigin = 2;
    animator.countdown = &ring;
    animator.spinner =
        &AddImage(root, "Spinner", sp::kIconRotation, {-320, y}, {100, 100}).GetNode();
    animator.pulse = &AddImage(root, "Pulse", sp::kIconStar, {-190, y}, {96, 96}).GetNode();
    AddImage(root, "BarBack", sp::kBarBack, {40, y + 22}, {300, 36});
    auto& bar = AddImage(root, "BarFill", sp::kBarFill, {40, y + 22}, {300, 36});
    bar.fillMethod = engine::FillMethod::Horizontal;
    animator.progress = &bar;
    // A slider drives its fill by anchors.
    Node& track = AddImage(root, "Slider", sp::kBarBack, {40, y - 32}, {300, 28}).GetNode();
    auto& slider = track.AddComponent<engine::Slider>();
    slider.maxValue = 10;
    // The size is zero because the slider stretches the fill through its anchors; a size here
    // would come on top of that span.
    Node& fill =
        AddImage(track, "Fill", sp::kWhite, {0, 0}, {0, 0}, {0.45f, 0.95f, 0.6f, 1}).GetNode();
    slider.fillRect = &fill;
    animator.slider = &slider;
    animator.sparkle = &AddImage(root, "Sparkle", sp::kSparkle, {280, y}, {100, 100});
    animator.hand = &AddImage(root, "Hand", sp::kIconHand, {420, y - 20}, {100, 100}).GetNode();
    return animator;
}

void BuildProbes(Node& root) {
    // The order of these two calls matters: the later sibling is drawn over the earlier one
    // wherever they overlap.
    AddImage(root, "OrderBack", "", kOrderBack, {kOrderSize, kOrderSize}, kOrderBackColor);
    AddImage(root, "OrderFront", "", kOrderFront, {kOrderSize, kOrderSize}, kOrderFrontColor);
    auto& radial =
        AddImage(root, "Radial", "", kRadialCentre, {kRadialSize, kRadialSize}, kRadialColor);
    radial.fillMethod = engine::FillMethod::Radial360;
    radial.fillOrigin = 2;  // from the top
    radial.fillAmount = 0.25f;
    auto& bar = AddImage(root, "HalfBar", "", kBarCentre, kBarSize, kBarColor);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    Node& turned = AddImage(root, "Turned", "", kTurnCentre, kTurnSize, kTurnColor).GetNode();
    // Rotation and scale are combined on one node: a 100 x 100 square would show as a diamond
    // about 71 across (100 x 0.5 x 1.41).
    turned.transform.localRotation = 45;
    turned.transform.localScale = {0.5f, 0.5f, 1};
}

}  // namespace

// Fills the grid row by row from the top: index kColumns returns to the first column, one cell
// height lower. The index must not be negative.
engine::Vec2 SpriteCentre(int index) {
    return {kFirstCell.x + (index % kColumns) * kCellSize.x,
            kFirstCell.y - (index / kColumns) * kCellSize.y};
}

void BuildGallery(engine::Scene& scene) {
    Node& root = scene.CreateRoot("Canvas");
    root.transform.size = {engine::kCanvasWidth, engine::kCanvasHeight};
    // The background is a component of the root itself, so the children are drawn over it.
    auto& background = root.AddComponent<engine::Image>();
    background.sprite = std::string(sp::kBackground);
    background.raycastTarget = false;
    // The two escaped bytes are the UTF-8 form of a middle dot. The space after them also ends the
    // hex escape, which would otherwise swallow the "a" of "art".
    AddText(root, "Title", "Tenfold \xC2\xB7 art gallery", {0, 895}, {1000, 80}, 58, true);
    BuildSpriteGrid(root);
    BuildBoardSample(root);
    BuildButtons(root);
    BuildTexts(root);
    BuildTweens(root);
    BuildProbes(root);
}

void RegisterGallery(engine::Engine& engine) {
    engine.RegisterScene(std::string(kSceneName), kBuildIndex, BuildGallery);
}

}  // namespace tenfold::content::gallery
