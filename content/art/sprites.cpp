// The painters of every generated sprite. Shapes are distance functions, so every edge is
// anti-aliased; layers give the blocks and buttons a soft bevel and a gloss.

#include "content/art/sprites.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

#include "content/art/canvas.h"
#include "content/art/sprite_names.h"
#include "engine/atlas.h"

namespace tenfold::content {

namespace {

using sdf::Vec2;
namespace sp = sprites;

// The white it mixes toward carries the colour's own alpha, so a translucent colour gets paler
// without getting more opaque.
Rgba Lighter(Rgba c, float t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}
// Scales the three channels alike, so the hue holds and alpha is untouched: with t = 0.38 a
// channel of 0.5 becomes 0.31.
Rgba Darker(Rgba c, float t) {
    return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a};
}
// The weights add up to 1, so white stays white and a colour that is already grey keeps its value.
Rgba Grey(Rgba c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {l, l, l, c.a};
}
const Rgba kWhiteColour{1, 1, 1, 1};
const Rgba kClear{1, 1, 1, 0};

// --- blocks and board
// ---------------------------------------------------------------------

void PaintBlock(Canvas& c, Rgba base) {
    // Sizes here come from the width alone, so the canvas has to be square. The figures in the
    // comments below use the 112-pixel block from `Recipes`.
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    float r = s * 0.19f;
    Rgba rim = Darker(base, 0.38f);
    // The darker rim shows below the face: the block's thickness.
    c.Fill([&](Vec2 p) { return sdf::RoundBox(p, mid, {s / 2 - 3, s / 2 - 3}, r); }, rim);
    // The face is 3 higher and 3 shorter in half-height than the rim. At size 112 both start at y
    // = 3, but the face ends at 103 and the rim at 109, which leaves 6 pixels of rim below.
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid - Vec2{0, 3}, {s / 2 - 5, s / 2 - 6}, r * 0.9f);
        },
        Lighter(base, 0.45f), Darker(base, 0.06f), 4, s - 10);
    // The face, softly inset: the bevel.
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid - Vec2{0, 4}, {s / 2 - 15, s / 2 - 17}, r * 0.55f);
        },
        Lighter(base, 0.16f), Darker(base, 0.04f), 14, s - 20, 7.0f);
    // Gloss across the top and a small highlight.
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::RoundBox(p, {mid.x, s * 0.25f}, {s / 2 - 20, s * 0.09f}, s * 0.09f);
        },
        Fade(kWhiteColour, 0.55f), Fade(kWhiteColour, 0.05f), s * 0.16f, s * 0.34f, 2.0f);
    // Painted last so that the spot lies on top of the gloss band; an earlier place in the order
    // would let the later layers wash it out.
    c.Fill(
        [&](Vec2 p) {
            return sdf::Circle(p, {s * 0.24f, s * 0.22f}, s * 0.04f);
        },
        Fade(kWhiteColour, 0.85f), 2.0f);
}

void PaintWell(Canvas& c) {
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    float r = s * 0.17f;
    c.Fill([&](Vec2 p) { return sdf::RoundBox(p, mid, {s / 2 - 4, s / 2 - 4}, r); }, Hex(0x1b2358));
    // The lighter floor sits lower than the rim, so the top edge reads as an inner shadow.
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid + Vec2{0, 3}, {s / 2 - 7, s / 2 - 8}, r * 0.85f);
        },
        Hex(0x27316f), Hex(0x2d3879), 8, s - 8, 5.0f);
    c.Fill(
        [&](Vec2 p) {
            return std::abs(sdf::RoundBox(p, mid, {s / 2 - 4.5f, s / 2 - 4.5f}, r)) - 0.8f;
        },
        Hex(0x3a4690, 0.6f));
}

void PaintHover(Canvas& c) {
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    float r = s * 0.19f;
    // The fill is mostly transparent so that what lies under the mark still shows; the nearly
    // opaque line drawn next gives it a clear edge.
    c.Fill(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid, {s / 2 - 5, s / 2 - 5}, r);
        },
        Fade(kWhiteColour, 0.38f));
    c.Fill(
        [&](Vec2 p) {
            return std::abs(sdf::RoundBox(p, mid, {s / 2 - 7, s / 2 - 7}, r)) - 2.5f;
        },
        Fade(kWhiteColour, 0.9f), 1.5f);
}

void PaintLinePreview(Canvas& c) {
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    float r = s * 0.19f;
    // A warm inner glow with a bright frame: this cell's line would clear.
    c.Paint(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid, {s / 2 - 4, s / 2 - 4}, r);
        },
        [&](Vec2, float d) {
            // `d` is negative inside, so `-d` is the depth below the edge. t runs from 0 at the
            // edge to 1 at 30 % of the width, 33.6 pixels for a 112-pixel cell.
            float t = std::clamp(-d / (s * 0.3f), 0.0f, 1.0f);
            // Alpha falls with the square of the depth: 0.87 at the edge, about 0.31 at t = 0.5,
            // and a constant 0.12 from t = 1 inward, so the middle keeps a faint tint.
            return Rgba{1.0f, 0.97f, 0.75f, 0.75f * (1 - t) * (1 - t) + 0.12f};
        });
    c.Fill(
        [&](Vec2 p) {
            return std::abs(sdf::RoundBox(p, mid, {s / 2 - 6, s / 2 - 6}, r)) - 3.0f;
        },
        Hex(0xfffbe0, 0.95f), 1.5f);
}

void PaintBoard(Canvas& c) {
    // The corner arcs must end inside the nine-slice border given in `Recipes`, or stretching
    // would distort them. Here the edge is at 16 and the radius is 44, so the arc ends at 60,
    // within the border of 72. The shadow's arc, moved down by 7, ends at 69.
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    c.Fill(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid + Vec2{0, 7}, {s / 2 - 16, s / 2 - 16}, 46);
        },
        Rgba{0.05f, 0.05f, 0.25f, 0.35f}, 18.0f);
    c.Fill(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid, {s / 2 - 16, s / 2 - 16}, 44);
        },
        Hex(0x4556b0));
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid + Vec2{0, 3}, {s / 2 - 20, s / 2 - 21}, 40);
        },
        Hex(0x34418f), Hex(0x2c3780), 20, s - 20, 2.0f);
}

// The fill and the lines share their corner centres: 6 + 30 and 9 + 27 both give 36. Change an
// inset and its radius together to keep them parallel, and keep the sum below the border of 48.
void PaintHoldFrame(Canvas& c, bool hover) {
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    c.Fill(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid, {s / 2 - 6, s / 2 - 6}, 30);
        },
        hover ? Hex(0x7fe8ff, 0.35f) : Hex(0x2c3780, 0.55f));
    // A navy rim round the light line keeps the frame visible on the light sky.
    c.Fill(
        [&](Vec2 p) {
            return std::abs(sdf::RoundBox(p, mid, {s / 2 - 9, s / 2 - 9}, 27)) - 7.0f;
        },
        Hex(0x1a2266), 1.5f);
    c.Fill(
        [&](Vec2 p) {
            return std::abs(sdf::RoundBox(p, mid, {s / 2 - 9, s / 2 - 9}, 27)) - 3.0f;
        },
        hover ? Hex(0xb8f6ff) : Fade(kWhiteColour, 0.7f), 1.5f);
}

// --- buttons
// ------------------------------------------------------------------------------

struct ButtonLook {
    // The base colour only; `PaintButton` derives the rim, the gradient and the darker pressed
    // face from it.
    Rgba face;
    bool pressed = false;
};

// `shape(p, offset, inset)` is the button moved by offset, its bottom edge raised by inset.
template <class Shape>
void PaintButton(Canvas& c, ButtonLook look, Shape shape) {
    float h = float(c.Height());
    float lift = look.pressed ? 3.0f : 9.0f;  // how far the face stands above its rim
    // lift and drop always add up to 9, so a press moves the face down while the foot of the rim
    // stays put. On a 136-high pill the rim ends at y = 120 in both looks; the face spans 8 to 111
    // when normal and 14 to 117 when pressed.
    float drop = 9.0f - lift;                 // a pressed face sinks by this much
    Rgba face = look.pressed ? Darker(look.face, 0.1f) : look.face;
    Rgba rim = Darker(look.face, 0.4f);
    c.Fill(
        [&](Vec2 p) {
            return shape(p, Vec2{0, 6}, 0.0f);
        },
        Rgba{0.05f, 0.05f, 0.2f, 0.25f}, 10.0f);
    // The rim moves down by drop and its bottom is raised by the same amount, so only its top edge
    // moves.
    c.Fill([&](Vec2 p) { return shape(p, Vec2{0, drop}, drop); }, rim);
    c.FillVertical(
        [&](Vec2 p) {
            return shape(p, Vec2{0, drop}, drop + lift);
        },
        Lighter(face, 0.3f), Darker(face, 0.04f), 10 + drop, h - 14);
    // Gloss over the upper half of the face.
    float mid = h * 0.48f + drop / 2;
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::Intersect(shape(p, Vec2{0, drop}, drop + lift) + 6, mid - p.y);
        },
        Fade(kWhiteColour, 0.4f), Fade(kWhiteColour, 0.0f), 10 + drop, mid, 2.0f);
}

void PaintPill(Canvas& c, ButtonLook look) {
    float w = float(c.Width()), h = float(c.Height());
    // `inset` shrinks the face from the bottom, leaving the rim visible below it.
    PaintButton(c, look, [&](Vec2 p, Vec2 offset, float inset) {
        // Half the inset comes off the half-height and half off the centre, so the top stays at y
        // = 8 and the bottom rises by the full inset. The height has to exceed 24 plus the inset,
        // or the half-height is no longer positive.
        Vec2 half{w / 2 - 10, h / 2 - 12 - inset / 2};
        Vec2 centre = Vec2{w / 2, h / 2 - 4 - inset / 2} + offset;
        // A corner radius equal to the half-height makes the ends full semicircles.
        return sdf::RoundBox(p, centre, half, half.y);
    });
}

void PaintRound(Canvas& c, ButtonLook look) {
    float s = float(c.Width());
    PaintButton(c, look, [&](Vec2 p, Vec2 offset, float inset) {
        // The same rule as for the pill: radius and centre each give up half the inset, so the top
        // of the circle stays at y = 8. The circle also gets narrower, which shows a little rim at
        // the sides.
        return sdf::Circle(p, Vec2{s / 2, s / 2 - 4 - inset / 2} + offset, s / 2 - 12 - inset / 2);
    });
}

// --- icons
// --------------------------------------------------------------------------------

// A coloured sticker: dark outline, vertical gradient, a soft shadow below. The outline is drawn
// deeper than its hue so the sticker stands out on the light sky as well as on the dark panels.
template <class Dist>
void Sticker(Canvas& c, Dist d, Rgba top, Rgba bottom, Rgba hue, float y0 = 8, float y1 = 120,
             float width = 10.0f) {
    const Rgba outline = Darker(hue, 0.6f);
    c.Fill(
        [&](Vec2 p) {
            // Subtracting 4 from the sample point's y moves the drawn shape 4 pixels down.
            return d(p - Vec2{0, 4}) - width;
        },
        Rgba{0.05f, 0.05f, 0.2f, 0.22f}, 6.0f);
    c.Fill([&](Vec2 p) { return d(p) - width; }, outline);
    c.FillVertical(d, top, bottom, y0, y1);
}

// A white glyph for buttons with a soft shadow and a navy stroke: the white alone is too close
// to the light button faces.
template <class Dist>
void Glyph(Canvas& c, Dist d) {
    c.Fill([&](Vec2 p) { return d(p - Vec2{0, 4}); }, Rgba{0.05f, 0.05f, 0.25f, 0.3f}, 5.0f);
    // The stroke is the shape grown by 8, painted before the white. Gaps in a glyph narrower than
    // 16 pixels therefore fill up with navy.
    c.Fill([&](Vec2 p) { return d(p) - 8; }, Hex(0x0d1240));
    c.FillVertical(d, kWhiteColour, Hex(0xe6ecff), 10, 118);
}

const Rgba kGoldTop = Hex(0xffe872), kGoldBottom = Hex(0xffa51f), kGoldLine = Hex(0xb86200);

float KeyShape(Vec2 p) {
    // The key lies diagonally and is drawn a little larger than its design grid.
    constexpr float kGrow = 1.1f;
    // The point is shrunk about the centre, which enlarges the drawn key, and then turned, so that
    // the parts below can be laid out along a horizontal axis.
    Vec2 q = sdf::Rotate(Vec2{64, 64} + (p - Vec2{64, 64}) * (1 / kGrow), {64, 64}, 40);
    // The bow is a disc of radius 21 with a hole of 9. The shaft starts at x = 50 and the disc
    // reaches 55, so the two overlap and leave no seam.
    float bow = sdf::Subtract(sdf::Circle(q, {34, 64}, 21), sdf::Circle(q, {34, 64}, 9));
    float shaft = sdf::RoundBox(q, {78, 64}, {28, 6}, 3);
    float tooth1 = sdf::RoundBox(q, {92, 75}, {5, 9}, 2);
    float tooth2 = sdf::RoundBox(q, {104, 73}, {4, 7}, 2);
    // Shrinking the point also shrinks the distances, and the factor restores them to pixels.
    // Without it the 10-pixel outline of `Sticker` would come out 11 wide.
    return sdf::Union(sdf::Union(bow, shaft), sdf::Union(tooth1, tooth2)) * kGrow;
}

void PaintKey(Canvas& c) {
    Sticker(c, KeyShape, kGoldTop, kGoldBottom, kGoldLine);
}

// Angles are in degrees, and since y points down they grow clockwise on screen. headAtEnd puts the
// arrowhead at `to`, pointing clockwise; otherwise it sits at `from` and points the other way.
float ArrowArc(Vec2 p, Vec2 centre, float r, float from, float to, float thick, bool headAtEnd) {
    constexpr float kDeg = 3.14159265f / 180.0f;
    float arc = sdf::Arc(p, centre, r, from, to, thick);
    float a = (headAtEnd ? to : from) * kDeg;
    Vec2 n{std::cos(a), std::sin(a)};
    // The tangent at the chosen end, pointing away from the arc: n turned a quarter towards
    // growing angles for the end, and the opposite way for the start.
    Vec2 t = headAtEnd ? Vec2{-n.y, n.x} : Vec2{n.y, -n.x};
    Vec2 end = centre + n * r;
    // The tip lies 20 beyond the end of the arc and the base is 38 wide across it. For the
    // rotation icon, with its end at 200 degrees, the base is centred near (30, 54) and the tip is
    // near (37, 35).
    std::array<Vec2, 3> head = {end + t * 20, end + n * 19, end - n * 19};
    return sdf::Union(arc, sdf::Polygon(p, head) - 2);
}

void PaintRotation(Canvas& c) {
    auto d = [](Vec2 p) { return ArrowArc(p, {64, 66}, 36, -70, 200, 8, true); };
    Sticker(c, d, Hex(0x7ce6ff), Hex(0x2f8cff), Hex(0x16489e));
}

// Spans y 56 to 112, while the closed lid spans 30 to 70. The overlap lets their union form one
// outline with no gap.
float ChestBody(Vec2 p) {
    return sdf::RoundBox(p, {64, 84}, {48, 28}, 8);
}
float ChestLid(Vec2 p) {
    return sdf::RoundBox(p, {64, 50}, {50, 20}, 16);
}

// Centre and half-height are worked out from the two edges: 32 and 110 give a centre of 71 and a
// half-height of 39. The closed chest runs the bands over lid and body, the open one over the body
// only.
void ChestBands(Canvas& c, float top, float bottom) {
    for (float x : {32.0f, 96.0f})
        c.FillVertical(
            [&](Vec2 p) {
                return sdf::RoundBox(p, {x, (top + bottom) / 2}, {6, (bottom - top) / 2}, 2);
            },
            kGoldTop, kGoldBottom, top, bottom);
}

void PaintChestClosed(Canvas& c) {
    Rgba wood = Hex(0xc9783a), woodDark = Hex(0x8b4a1f), line = Hex(0x5a2a0e);
    auto whole = [](Vec2 p) { return sdf::Union(ChestBody(p), ChestLid(p)); };
    c.Fill(
        [&](Vec2 p) {
            return whole(p - Vec2{0, 4}) - 10;
        },
        Rgba{0.05f, 0.05f, 0.2f, 0.22f}, 6.0f);
    c.Fill([&](Vec2 p) { return whole(p) - 10; }, Darker(line, 0.5f));
    c.FillVertical(ChestBody, wood, woodDark, 58, 112);
    c.FillVertical(ChestLid, Lighter(wood, 0.2f), wood, 30, 70);
    // The dark seam spans y 65.5 to 70.5 and so covers the lid's lower edge at 70. The bands and
    // the lock plate come after it and cross over it.
    c.Fill([&](Vec2 p) { return sdf::RoundBox(p, {64, 68}, {50, 2.5f}, 1); }, line);
    ChestBands(c, 32, 110);
    c.FillVertical(
        [](Vec2 p) {
            return sdf::RoundBox(p, {64, 70}, {11, 14}, 4);
        },
        kGoldTop, kGoldBottom, 56, 84);
    c.Fill(
        [](Vec2 p) {
            return sdf::Union(sdf::Circle(p, {64, 67}, 3.5f),
                              sdf::RoundBox(p, {64, 74}, {1.8f, 5}, 1));
        },
        line);
}

void PaintChestOpen(Canvas& c) {
    Rgba wood = Hex(0xc9783a), woodDark = Hex(0x8b4a1f), line = Hex(0x5a2a0e);
    // The raised lid, 96 wide at the hinge side and 76 at the top. Its lower edge at y = 58
    // reaches just below the top of the body at 56, so nothing shows between them.
    std::array<Vec2, 4> lid = {Vec2{16, 58}, Vec2{112, 58}, Vec2{102, 18}, Vec2{26, 18}};
    auto lidShape = [&](Vec2 p) { return sdf::Polygon(p, lid) - 3; };
    auto whole = [&](Vec2 p) { return sdf::Union(ChestBody(p), lidShape(p)); };
    c.Fill(
        [&](Vec2 p) {
            return whole(p - Vec2{0, 4}) - 10;
        },
        Rgba{0.05f, 0.05f, 0.2f, 0.22f}, 6.0f);
    c.Fill([&](Vec2 p) { return whole(p) - 5; }, line);
    c.FillVertical(lidShape, Hex(0x6b3414), Hex(0x8a4520), 16, 60);
    // Treasure glowing in the open chest.
    c.Fill([](Vec2 p) { return sdf::Ellipse(p, {64, 58}, {54, 22}); }, Hex(0xfff3a0, 0.65f), 16.0f);
    // Each coin is a small sticker with its own gradient range and a thinner outline. The order
    // matters: the body is painted afterwards and hides the lower part of the coins, so they seem
    // to lie inside the chest.
    for (Vec2 coin : {Vec2{44, 56}, Vec2{62, 50}, Vec2{82, 55}, Vec2{54, 60}, Vec2{74, 61}})
        Sticker(
            c, [coin](Vec2 p) { return sdf::Circle(p, coin, 8); }, kGoldTop, kGoldBottom, kGoldLine,
            coin.y - 8, coin.y + 8, 2.5f);
    c.FillVertical(ChestBody, wood, woodDark, 58, 112);
    ChestBands(c, 58, 110);
    c.Fill([](Vec2 p) { return sdf::RoundBox(p, {64, 60}, {48, 3}, 1.5f); }, line);
    c.FillVertical(
        [](Vec2 p) {
            return sdf::RoundBox(p, {64, 72}, {11, 10}, 4);
        },
        kGoldTop, kGoldBottom, 62, 82);
    // The star is built once in the capture and then only evaluated for each sample.
    for (Vec2 s : {Vec2{30, 22}, Vec2{100, 14}, Vec2{66, 8}})
        c.Fill([star = sdf::Star(s, 9, 2.5f, 4)](Vec2 p) { return star(p); }, kWhiteColour);
}

float CupShape(Vec2 p) {
    // `18 - p.y` is negative below y = 18, so the intersection cuts the top off the ellipse and
    // leaves a bowl from 18 to 72. The rim then covers the straight cut.
    float bowl = sdf::Intersect(sdf::Ellipse(p, {64, 20}, {40, 52}), 18 - p.y);
    float rim = sdf::RoundBox(p, {64, 19}, {41, 5}, 3);
    float handles =
        sdf::Union(sdf::Arc(p, {26, 38}, 14, 90, 270, 5), sdf::Arc(p, {102, 38}, 14, -90, 90, 5));
    float stem = sdf::RoundBox(p, {64, 82}, {7, 12}, 2);
    float knob = sdf::Ellipse(p, {64, 76}, {13, 6});
    float base =
        sdf::Union(sdf::RoundBox(p, {64, 98}, {24, 6}, 3), sdf::RoundBox(p, {64, 108}, {32, 7}, 3));
    // Neighbouring parts overlap by a few pixels, for instance the stem starts at 70 and the bowl
    // ends at 72. The union is then one piece and the sticker outline runs round the whole cup.
    return sdf::Union(sdf::Union(sdf::Union(bowl, rim), handles),
                      sdf::Union(sdf::Union(stem, knob), base));
}

void PaintCup(Canvas& c) {
    Sticker(c, CupShape, kGoldTop, kGoldBottom, kGoldLine, 14, 116);
    c.Fill([star = sdf::Star({64, 42}, 15, 6.5f, 5)](Vec2 p) { return star(p) - 1; },
           Hex(0xfff8d0));
    c.Fill(
        [](Vec2 p) {
            return sdf::Arc(p, {64, 20}, 30, 110, 150, 3);
        },
        Fade(kWhiteColour, 0.7f), 1.5f);
    // A red band inside the lower foot. The foot spans y 101 to 115 and the band 105 to 111, so 4
    // pixels of gold stay above and below it.
    c.FillVertical(
        [](Vec2 p) {
            return sdf::RoundBox(p, {64, 108}, {26, 3}, 1.5f);
        },
        Hex(0xc0392b), Hex(0x8e2a1f), 104, 112);
}

float StarShape(Vec2 p) {
    // Built on the first call and then shared. C++ makes the initialisation of a local static safe
    // between threads, which matters because `BuildAtlas` can paint the full and the empty star at
    // the same time.
    static const sdf::Star star({64, 68}, 52, 23, 5);
    // Subtracting 5 grows the star and rounds its points.
    return star(p) - 5;
}

void PaintStar(Canvas& c, bool filled) {
    if (filled) {
        Sticker(c, StarShape, kGoldTop, kGoldBottom, kGoldLine, 14, 116);
        c.FillVertical([star = sdf::Star({64, 68}, 40, 17, 5)](
                           Vec2 p) { return sdf::Intersect(star(p), 62 - p.y); },
                       Fade(kWhiteColour, 0.55f), Fade(kWhiteColour, 0.1f), 20, 62);
    } else {
        Sticker(c, StarShape, Hex(0xc3cbe4), Hex(0x97a1c4), Hex(0x5c6694), 14, 116);
        c.Fill([star = sdf::Star({64, 70}, 36, 16, 5)](Vec2 p) { return star(p) - 3; },
               Hex(0x8a94b8, 0.5f), 3.0f);
    }
}

float HandShape(Vec2 p) {
    float finger = sdf::Segment(p, {56, 16}, {56, 64}, 11);
    float palm = sdf::RoundBox(p, {68, 80}, {28, 24}, 14);
    float knuckles =
        sdf::Union(sdf::Segment(p, {74, 58}, {74, 66}, 10), sdf::Segment(p, {91, 62}, {91, 68}, 9));
    float thumb = sdf::Segment(p, {44, 84}, {30, 70}, 9);
    // Smooth unions blend the joints, so fingers and palm flow into each other; a plain union
    // would leave sharp creases.
    return sdf::SmoothUnion(sdf::SmoothUnion(finger, palm, 4), sdf::SmoothUnion(knuckles, thumb, 3),
                            3);
}

void PaintHand(Canvas& c) {
    Rgba line = Hex(0x2b3154);
    // The finger starts close to the top of the canvas, so the outline is 4.5 instead of the
    // default 10 to leave it room.
    Sticker(c, HandShape, kWhiteColour, Hex(0xdfe4f2), line, 10, 106, 4.5f);
    // The first element spells out its array type because the type of the braced list is deduced
    // from it; the second element alone would give the compiler nothing to deduce.
    for (auto seg : {std::array<Vec2, 2>{Vec2{64, 72}, Vec2{64, 62}}, {Vec2{83, 74}, Vec2{83, 66}}})
        c.Fill([seg](Vec2 p) { return sdf::Segment(p, seg[0], seg[1], 1.8f); }, line);
    // The cuff comes last and covers the lower edge of the palm: the palm ends at y = 104, the
    // cuff starts at 103 and its outline 4.5 higher.
    auto cuff = [](Vec2 p) { return sdf::RoundBox(p, {70, 112}, {26, 9}, 3); };
    c.Fill([&](Vec2 p) { return cuff(p) - 4.5f; }, line);
    c.FillVertical(cuff, Hex(0x8fd0ff), Hex(0x3a8dff), 103, 121);
}

void PaintPodium(Canvas& c) {
    struct Step {
        // The left and top edge. Every step is 36 wide and stands on y = 114, so these two values
        // fix the whole box.
        float x0, y0;
        Rgba top, bottom;
    };
    Rgba line = Hex(0x141833);
    auto box = [](Vec2 p, Step s) {
        return sdf::RoundBox(p, {s.x0 + 18, (s.y0 + 114) / 2}, {18, (114 - s.y0) / 2}, 4);
    };
    // The steps touch without gaps: 10 to 46, 46 to 82 and 82 to 118. Moving one x0 means moving
    // its neighbours and the marks, which sit at the middle of each step.
    std::array<Step, 3> steps = {Step{10, 62, Hex(0xeef2f8), Hex(0xaab4c6)},
                                 Step{82, 76, Hex(0xffbf80), Hex(0xd0722c)},
                                 Step{46, 44, kGoldTop, kGoldBottom}};
    // The minimum of the three distances is their union, so shadow and outline are drawn once
    // round the whole podium.
    auto all = [&](Vec2 p) {
        return std::min({box(p, steps[0]), box(p, steps[1]), box(p, steps[2])});
    };
    c.Fill([&](Vec2 p) { return all(p - Vec2{0, 4}) - 8; }, Rgba{0.05f, 0.05f, 0.2f, 0.22f}, 6.0f);
    c.Fill([&](Vec2 p) { return all(p) - 8; }, line);
    for (const Step& s : steps)
        c.FillVertical([&](Vec2 p) { return box(p, s); }, s.top, s.bottom, s.y0, 114);
    Sticker(
        c, [star = sdf::Star({64, 24}, 17, 7.5f, 5)](Vec2 p) { return star(p) - 1.5f; }, kGoldTop,
        kGoldBottom, kGoldLine, 8, 40, 3.5f);
    // One, two and three marks on the steps.
    c.Fill([](Vec2 p) { return sdf::Segment(p, {64, 62}, {64, 82}, 4); }, Fade(kWhiteColour, 0.9f));
    c.Fill(
        [](Vec2 p) {
            return sdf::Union(sdf::Segment(p, {23, 80}, {23, 94}, 3.5f),
                              sdf::Segment(p, {33, 80}, {33, 94}, 3.5f));
        },
        Hex(0x7a859c));
    c.Fill(
        [](Vec2 p) {
            return std::min({sdf::Segment(p, {91, 90}, {91, 102}, 3),
                             sdf::Segment(p, {100, 90}, {100, 102}, 3),
                             sdf::Segment(p, {109, 90}, {109, 102}, 3)});
        },
        Hex(0x9a4a14));
}

float GearShape(Vec2 p) {
    Vec2 q = p - Vec2{64, 64};
    float angle = std::atan2(q.y, q.x);
    float sector = 2 * 3.14159265f / 8;
    // Folds every angle into one sector of 45 degrees centred on 0, so testing a single tooth
    // draws all eight. The added 4π is a whole number of sectors and keeps the argument of `fmod`
    // positive. For example 50 degrees becomes 792.5, leaves 27.5 after the division and ends as
    // 5.
    float a = std::fmod(angle + sector / 2 + 4 * 3.14159265f, sector) - sector / 2;
    float len = sdf::Length(q);
    Vec2 local{len * std::cos(a), len * std::sin(a)};
    // The tooth starts at radius 36, inside the body's radius of 40, so the smooth union has an
    // overlap to blend.
    float tooth = sdf::RoundBox(local, {46, 0}, {10, 10}, 3);
    float body = sdf::Circle(p, {64, 64}, 40);
    return sdf::Subtract(sdf::SmoothUnion(body, tooth, 3), sdf::Circle(p, {64, 64}, 15));
}

float PlayShape(Vec2 p) {
    // The corners average x = 63.3, close to the canvas centre, so the triangle looks centred
    // although its box, 46 to 98, sits to the right.
    std::array<Vec2, 3> tri = {Vec2{46, 34}, Vec2{46, 94}, Vec2{98, 64}};
    return sdf::Polygon(p, tri) - 7;
}

float HomeShape(Vec2 p) {
    std::array<Vec2, 3> roof = {Vec2{64, 22}, Vec2{108, 60}, Vec2{20, 60}};
    float house = sdf::Union(sdf::Polygon(p, roof) - 5, sdf::RoundBox(p, {64, 82}, {30, 26}, 5));
    house = sdf::Union(house, sdf::RoundBox(p, {92, 34}, {6, 13}, 2));
    // The door reaches y = 112 and the walls end at 108, so the opening cuts right through the
    // bottom edge. It is subtracted last, or a later union could fill it again.
    return sdf::Subtract(house, sdf::RoundBox(p, {64, 96}, {10, 16}, 4));
}

float RestartShape(Vec2 p) {
    // The head sits at the start of the arc, so this arrow turns anticlockwise, opposite to the
    // rotation icon.
    return ArrowArc(p, {64, 66}, 34, -30, 250, 9, false);
}

float Speaker(Vec2 p) {
    std::array<Vec2, 4> cone = {Vec2{40, 50}, Vec2{66, 28}, Vec2{66, 100}, Vec2{40, 78}};
    return sdf::Union(sdf::RoundBox(p, {32, 64}, {12, 15}, 3), sdf::Polygon(p, cone) - 3);
}

float SoundShape(Vec2 p) {
    float waves = sdf::Union(sdf::Arc(p, {62, 64}, 24, -45, 45, 5.5f),
                             sdf::Arc(p, {62, 64}, 42, -45, 45, 5.5f));
    return sdf::Union(Speaker(p), waves);
}

// r is the reach from the centre along each axis, not the length of a stroke: centre 64 with r =
// 30 spans 34 to 94.
float CrossShape(Vec2 p, Vec2 centre, float r, float thick) {
    return sdf::Union(sdf::Segment(p, centre + Vec2{-r, -r}, centre + Vec2{r, r}, thick),
                      sdf::Segment(p, centre + Vec2{-r, r}, centre + Vec2{r, -r}, thick));
}

float SoundOffShape(Vec2 p) {
    return sdf::Union(Speaker(p), CrossShape(p, {92, 64}, 13, 5.5f));
}

float MusicShape(Vec2 p) {
    float heads = sdf::Union(sdf::Ellipse(sdf::Rotate(p, {42, 94}, 20), {42, 94}, {16, 12}),
                             sdf::Ellipse(sdf::Rotate(p, {94, 82}, 20), {94, 82}, {16, 12}));
    float stems = sdf::Union(sdf::RoundBox(p, {54.5f, 60}, {4, 34}, 1),
                             sdf::RoundBox(p, {106.5f, 48}, {4, 34}, 1));
    // The beam rises by 12 from left to right, the same as the step between the two note heads (94
    // to 82) and the two stems.
    std::array<Vec2, 4> beam = {Vec2{51, 24}, Vec2{110, 12}, Vec2{110, 30}, Vec2{51, 42}};
    return sdf::Union(sdf::Union(heads, stems), sdf::Polygon(p, beam) - 1);
}

float Slash(Vec2 p, float thick) {
    return sdf::Segment(p, {22, 18}, {108, 110}, thick);
}
float MusicOffShape(Vec2 p) {
    // A wide slash is cut out first and a thinner one is drawn inside the cut. The gap left on
    // both sides is filled by the navy stroke of `Glyph`, which keeps the bar apart from the
    // notes.
    return sdf::Union(sdf::Subtract(MusicShape(p), Slash(p, 12)), Slash(p, 5.5f));
}
float CloseShape(Vec2 p) {
    return CrossShape(p, {64, 64}, 30, 11);
}

// --- effects and surfaces
// -----------------------------------------------------------------

template <class Alpha>
void PaintRadial(Canvas& c, Alpha alpha) {
    float s = float(c.Width());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            float dx = (x + 0.5f - s / 2) / (s / 2), dy = (y + 0.5f - s / 2) / (s / 2);
            float a = alpha(std::sqrt(dx * dx + dy * dy), std::atan2(dy, dx));
            // Callbacks may return more than 1, as the light rays do in the middle; the value is
            // capped here and zero or negative ones are skipped.
            if (a > 0) c.Blend(x, y, kWhiteColour, std::min(a, 1.0f));
        }
}

void PaintLightRays(Canvas& c) {
    PaintRadial(c, [](float r, float angle) {
        // Besides leaving the corners empty, this keeps `sqrt(1 - r)` below from getting a
        // negative number.
        if (r >= 1) return 0.0f;
        // Gives 14 rays. The factor must be a whole number, or the pattern would not join up where
        // `atan2` jumps from π to -π.
        float v = 0.5f + 0.5f * std::cos(angle * 14);
        // Values up to 0.35 become dark gaps and those from 0.75 on full rays; the next line
        // smooths the ramp between them.
        float ray = std::clamp((v - 0.35f) / 0.4f, 0.0f, 1.0f);
        ray = ray * ray * (3 - 2 * ray);
        float fall = (1 - r) * std::sqrt(1 - r);
        float core = std::exp(-r * r * 30);
        return ray * fall * 0.75f + core * 0.6f;
    });
}

void PaintGlow(Canvas& c) {
    // The exponential alone would still be about 0.011 at r = 1. The factor 1 - r * r brings it
    // down to exactly 0, so the glow has no visible rim.
    PaintRadial(
        c, [](float r, float) { return r >= 1 ? 0.0f : std::exp(-r * r * 4.5f) * (1 - r * r); });
}

void PaintSparkle(Canvas& c) {
    PaintRadial(
        c, [](float r, float) { return r >= 1 ? 0.0f : 0.45f * std::exp(-r * r * 9) * (1 - r); });
    std::array<Vec2, 8> star;
    for (int i = 0; i < 8; ++i) {
        float a = -3.14159265f / 2 + i * 3.14159265f / 4;
        // Even corners are the long points and odd ones the notches, which makes a four-pointed
        // star. It starts straight up: i = 0 gives (64, 4) and i = 1 about (70.4, 57.6).
        float r = (i % 2 == 0) ? 60.0f : 9.0f;
        star[i] = {64 + std::cos(a) * r, 64 + std::sin(a) * r};
    }
    c.Fill([&](Vec2 p) { return sdf::Polygon(p, star); }, kWhiteColour, 1.5f);
}

void PaintPanel(Canvas& c) {
    // The card's corner arc ends at 22 + 42 = 64 and the shadow's, 8 lower, at 72. Both lie inside
    // the nine-slice border of 80.
    float s = float(c.Width());
    Vec2 mid{s / 2, s / 2};
    c.Fill(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid + Vec2{0, 8}, {s / 2 - 22, s / 2 - 22}, 42);
        },
        Rgba{0.08f, 0.08f, 0.3f, 0.3f}, 20.0f);
    c.FillVertical(
        [&](Vec2 p) {
            return sdf::RoundBox(p, mid, {s / 2 - 22, s / 2 - 22}, 42);
        },
        kWhiteColour, Hex(0xeef1fa), 22, s - 22);
}

void PaintRing(Canvas& c) {
    float s = float(c.Width());
    c.Fill(
        [&](Vec2 p) {
            // For a size of 256 the centre line has radius 110, so the band runs from 96 to 124
            // and leaves 4 pixels free at the canvas edge.
            return std::abs(sdf::Circle(p, {s / 2, s / 2}, s / 2 - 18)) - 14;
        },
        kWhiteColour, 1.5f);
}

void PaintBar(Canvas& c, bool fill) {
    float w = float(c.Width()), h = float(c.Height());
    auto pill = [&](Vec2 p, float inset) {
        // The inset reduces the half-size and the radius by the same amount, so an inner pill
        // stays parallel to the outer one and keeps its round ends.
        return sdf::RoundBox(p, {w / 2, h / 2}, {w / 2 - 2 - inset, h / 2 - 2 - inset},
                             h / 2 - 2 - inset);
    };
    if (!fill) {
        c.Fill([&](Vec2 p) { return pill(p, 0); }, Hex(0x1c2456, 0.6f));
        c.FillVertical(
            [&](Vec2 p) {
                // Adding -2 to y moves the inner pill down by 2. Its dark tint fades out by half
                // the height, which makes the empty bar look hollow.
                return pill(p + Vec2{0, -2}, 3);
            },
            Hex(0x10163c, 0.5f), kClear, 4, h / 2, 3.0f);
        return;
    }
    c.FillVertical([&](Vec2 p) { return pill(p, 0); }, Hex(0xffe66a), Hex(0xff9d1f), 2, h - 2);
    c.FillVertical([&](Vec2 p) { return sdf::Intersect(pill(p, 5), h * 0.45f - p.y); },
                   Fade(kWhiteColour, 0.6f), Fade(kWhiteColour, 0.15f), 5, h * 0.45f, 1.5f);
}

void PaintBackground(Canvas& c) {
    float h = float(c.Height());
    for (int y = 0; y < c.Height(); ++y) {
        float t = (y + 0.5f) / h;
        // Two gradients meet at the middle colour: t * 2 covers the first half and t * 2 - 1 the
        // second, and both give that colour at t = 0.5, so there is no step. The colour depends on
        // the row alone, so a few columns are enough.
        Rgba col = t < 0.5f ? Mix(Hex(0x5ec6ff), Hex(0x7d9bff), t * 2)
                            : Mix(Hex(0x7d9bff), Hex(0xa78bff), t * 2 - 1);
        for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, col, 1);
    }
}

void PaintFlat(Canvas& c, Rgba colour) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) c.Blend(x, y, colour, 1);
}

struct Recipe {
    // A view, not a copy: the text it points to must outlive the table, which string literals do.
    std::string_view name;
    // The size is part of the artwork. The icon painters use fixed coordinates on a 128-pixel
    // square, so another size here would crop or misplace them. A border of 0 means the sprite has
    // no nine-slice.
    int width, height, border;
    std::function<void(Canvas&)> paint;
};

const std::vector<Recipe>& Recipes() {
    constexpr int kBlock = 112, kIcon = 128;
    auto block = [](unsigned rgb) { return [rgb](Canvas& c) { PaintBlock(c, Hex(rgb)); }; };
    // Takes a plain function pointer, so only shapes without captured state fit, with one point as
    // their argument.
    auto glyph = [](float (*shape)(Vec2)) { return [shape](Canvas& c) { Glyph(c, shape); }; };
    const Rgba green = Hex(0x3fd26a), blue = Hex(0x3d8bff), round = Hex(0x5a74ff),
               grey = Grey(Hex(0x9aa7c0));
    // Built once on the first call, even when several threads arrive together, and constant
    // afterwards. The table outlives this call, so the painters capture the local colours by
    // value; a reference would dangle.
    static const std::vector<Recipe> recipes = {
        {sp::kBlockRed, kBlock, kBlock, 0, block(0xff3b46)},
        {sp::kBlockGreen, kBlock, kBlock, 0, block(0x3bd94a)},
        {sp::kBlockViolet, kBlock, kBlock, 0, block(0xc43bf5)},
        {sp::kBlockCyan, kBlock, kBlock, 0, block(0x22d8ec)},
        {sp::kBlockBlue, kBlock, kBlock, 0, block(0x3b7bff)},
        {sp::kBlockOrange, kBlock, kBlock, 0, block(0xff9426)},
        {sp::kBlockYellow, kBlock, kBlock, 0, block(0xffcc2e)},
        {sp::kBlockPink, kBlock, kBlock, 0, block(0xff5fae)},
        {sp::kBlockWhite, kBlock, kBlock, 0, block(0xf4f4f8)},
        {sp::kBlockGrey, kBlock, kBlock, 0, block(0x8f97aa)},
        {sp::kCellEmpty, kBlock, kBlock, 0, PaintWell},
        {sp::kCellHover, kBlock, kBlock, 0, PaintHover},
        {sp::kCellLinePreview, kBlock, kBlock, 0, PaintLinePreview},
        {sp::kBoard, 192, 192, 72, PaintBoard},
        {sp::kHoldFrame, 160, 160, 48, [](Canvas& c) { PaintHoldFrame(c, false); }},
        {sp::kHoldFrameHover, 160, 160, 48, [](Canvas& c) { PaintHoldFrame(c, true); }},
        {sp::kButtonNormal, 320, 136, 64,
         [=](Canvas& c) {
             PaintPill(c, {green, false});
         }},
        {sp::kButtonPressed, 320, 136, 64,
         [=](Canvas& c) {
             PaintPill(c, {green, true});
         }},
        {sp::kButtonDisabled, 320, 136, 64,
         [=](Canvas& c) {
             PaintPill(c, {grey, false});
         }},
        {sp::kButtonBlueNormal, 320, 136, 64,
         [=](Canvas& c) {
             PaintPill(c, {blue, false});
         }},
        {sp::kButtonBluePressed, 320, 136, 64,
         [=](Canvas& c) {
             PaintPill(c, {blue, true});
         }},
        {sp::kButtonRoundNormal, 160, 160, 0,
         [=](Canvas& c) {
             PaintRound(c, {round, false});
         }},
        {sp::kButtonRoundPressed, 160, 160, 0,
         [=](Canvas& c) {
             PaintRound(c, {round, true});
         }},
        {sp::kButtonRoundDisabled, 160, 160, 0,
         [=](Canvas& c) {
             PaintRound(c, {grey, false});
         }},
        {sp::kIconKey, kIcon, kIcon, 0, PaintKey},
        {sp::kIconRotation, kIcon, kIcon, 0, PaintRotation},
        {sp::kIconChestClosed, kIcon, kIcon, 0, PaintChestClosed},
        {sp::kIconChestOpen, kIcon, kIcon, 0, PaintChestOpen},
        {sp::kIconCup, kIcon, kIcon, 0, PaintCup},
        {sp::kIconStar, kIcon, kIcon, 0, [](Canvas& c) { PaintStar(c, true); }},
        {sp::kIconStarEmpty, kIcon, kIcon, 0, [](Canvas& c) { PaintStar(c, false); }},
        {sp::kIconHand, kIcon, kIcon, 0, PaintHand},
        {sp::kIconPodium, kIcon, kIcon, 0, PaintPodium},
        {sp::kIconGear, kIcon, kIcon, 0, glyph(GearShape)},
        {sp::kIconPlay, kIcon, kIcon, 0, glyph(PlayShape)},
        {sp::kIconHome, kIcon, kIcon, 0, glyph(HomeShape)},
        {sp::kIconRestart, kIcon, kIcon, 0, glyph(RestartShape)},
        {sp::kIconSound, kIcon, kIcon, 0, glyph(SoundShape)},
        {sp::kIconSoundOff, kIcon, kIcon, 0, glyph(SoundOffShape)},
        {sp::kIconMusic, kIcon, kIcon, 0, glyph(MusicShape)},
        {sp::kIconMusicOff, kIcon, kIcon, 0, glyph(MusicOffShape)},
        {sp::kIconClose, kIcon, kIcon, 0, glyph(CloseShape)},
        {sp::kLightRays, 384, 384, 0, PaintLightRays},
        {sp::kGlow, 128, 128, 0, PaintGlow},
        {sp::kSparkle, 128, 128, 0, PaintSparkle},
        {sp::kDim, 8, 8, 0,
         [](Canvas& c) {
             PaintFlat(c, Rgba{0, 0, 0, 0.6f});
         }},
        {sp::kWhite, 8, 8, 0, [](Canvas& c) { PaintFlat(c, kWhiteColour); }},
        {sp::kPanel, 192, 192, 80, PaintPanel},
        {sp::kRing, 256, 256, 0, PaintRing},
        {sp::kBarBack, 512, 56, 0, [](Canvas& c) { PaintBar(c, false); }},
        {sp::kBarFill, 512, 56, 0, [](Canvas& c) { PaintBar(c, true); }},
        {sp::kBackground, 16, 512, 0, PaintBackground},
    };
    return recipes;
}

// A linear search that returns null for an unknown name. The table never changes after it is
// built, so the pointer stays valid.
const Recipe* LookUp(std::string_view name) {
    for (const Recipe& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

// For callers that cannot go on without the sprite: an unknown name throws, while `DescribeSprite`
// uses `LookUp` directly and returns an empty optional.
const Recipe& FindRecipe(std::string_view name) {
    if (const Recipe* r = LookUp(name)) return *r;
    throw std::invalid_argument("no sprite named " + std::string(name));
}

}  // namespace

// Paints the sprite anew on each call and keeps no cache; an unknown name throws
// `std::invalid_argument`.
engine::Bitmap PaintSprite(std::string_view name) {
    const Recipe& r = FindRecipe(name);
    Canvas canvas(r.width, r.height);
    r.paint(canvas);
    return canvas.ToBitmap();
}

std::optional<tenfold::content::SpriteInfo> DescribeSprite(std::string_view name) {
    const Recipe* r = LookUp(name);
    if (!r) return std::nullopt;
    return tenfold::content::SpriteInfo{r->width, r->height, r->border};
}

engine::Atlas BuildAtlas() {
    // Sprites are independent: paint them on a few threads, then pack in a fixed order.
    std::vector<engine::Atlas::Entry> entries(sprites::kAll.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // `fetch_add` hands out each index once, so no sprite is painted twice and a thread that
        // gets cheap sprites simply takes more. The counter ends above the size, because every
        // thread fetches one index too many before it stops.
        for (size_t i; (i = next.fetch_add(1)) < entries.size();) {
            // Every name in `kAll` needs a recipe. `FindRecipe` throws otherwise, and an exception
            // that leaves a helper thread ends the program.
            const Recipe& r = FindRecipe(sprites::kAll[i]);
            Canvas canvas(r.width, r.height);
            r.paint(canvas);
            entries[i] = {std::string(r.name), canvas.ToBitmap(), r.border};
        }
    };
    // `hardware_concurrency` may return 0 when the number is unknown; the lower bound of 1 keeps
    // the subtraction from wrapping round. The calling thread works too, hence the minus one: 16
    // cores give 7 helpers, a single core gives none.
    unsigned helpers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u) - 1;
    // Declared after the data the workers refer to, so if `work()` throws below, the threads are
    // joined before `entries` and `next` are destroyed.
    std::vector<std::jthread> threads;
    for (unsigned t = 0; t < helpers; ++t) threads.emplace_back(work);
    work();
    // All helpers must be finished before the entries are moved from.
    threads.clear();  // joins
    // Slots follow the order of `kAll`, so `Pack` gets the same sequence whichever thread finished
    // first.
    return engine::Atlas::Pack(std::move(entries));
}

}  // namespace tenfold::content
