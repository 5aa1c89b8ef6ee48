/*
 * Builds the game's atlas once, then checks the packed page, the sprite rectangles that point into
 * it and the JSON layout written from it. The fixture's tests share that one atlas and only read
 * it, so they can run in any order. They look a sprite up by name, turn its local coordinates into
 * page coordinates and read RGBA bytes there. The last test needs no atlas: it feeds hand-written
 * layouts straight to the parser.
 */
#include "engine/atlas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "content/art/atlas_layout.h"
#include "content/art/sprite_names.h"
#include "content/art/sprites.h"

namespace tenfold::content {
namespace {

class AtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas = new engine::Atlas(BuildAtlas()); }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    // Takes coordinates relative to the sprite's corner; byte 3 of an RGBA pixel is its alpha.
    // Offsets outside the sprite land in its padding or in a neighbour.
    static int Alpha(const engine::SpriteRect& s, int x, int y) {
        return atlas->Page().At(s.x + x, s.y + y)[3];
    }
    static engine::Atlas* atlas;
};
engine::Atlas* AtlasTest::atlas = nullptr;

TEST_F(AtlasTest, EveryNamedSpriteIsPackedInsideThePageWithoutOverlap) {
    const engine::Bitmap& page = atlas->Page();
    // Four bytes per pixel, with the product widened to size_t before it can overflow an int.
    ASSERT_EQ(page.rgba.size(), size_t(page.width) * page.height * 4);
    std::set<std::string> names;
    for (std::string_view name : sprites::kAll) {
        const engine::SpriteRect* s = atlas->Find(name);
        ASSERT_NE(s, nullptr) << name;
        // The set takes each name once, so a second name leading to the same sprite makes insert
        // report false.
        EXPECT_TRUE(names.insert(s->name).second) << "duplicate " << name;
        EXPECT_GT(s->width, 0);
        EXPECT_GT(s->height, 0);
        // One pixel stays free on every side of the page, because the padding around a sprite at
        // the edge needs room too.
        EXPECT_GE(s->x, 1);
        EXPECT_GE(s->y, 1);
        EXPECT_LE(s->x + s->width, page.width - 1);
        EXPECT_LE(s->y + s->height, page.height - 1);
    }
    EXPECT_EQ(atlas->Find("no_such_sprite"), nullptr);
    const auto& all = atlas->Sprites();
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const engine::SpriteRect &a = all[i], &b = all[j];
            // Right and bottom ends are exclusive: a sprite at x 1 that is 8 wide ends at 9, so a
            // neighbour starting at 9 is apart from it.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                         b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

TEST_F(AtlasTest, EverySpriteHasVisiblePixels) {
    for (const engine::SpriteRect& s : atlas->Sprites()) {
        int visible = 0;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) visible += Alpha(s, x, y) > 128;
        // More than a fiftieth of the area must show: a 100 by 100 sprite needs at least 201 such
        // pixels.
        EXPECT_GT(visible, s.width * s.height / 50) << s.name;
    }
}

TEST_F(AtlasTest, ShapesHaveSmoothEdges) {
    // Curved outlines pass through in-between coverage in every corner of the shape; a shape drawn
    // with hard edges has none there.
    for (std::string_view name : {sprites::kBlockRed, sprites::kCellEmpty, sprites::kIconStar,
                                  sprites::kButtonRoundNormal, sprites::kRing}) {
        const engine::SpriteRect& s = *atlas->Find(name);
        int partial[2][2] = {{0, 0}, {0, 0}};
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                int a = Alpha(s, x, y);
                // Doubling before the integer division picks the half: with height 64, row 31
                // gives 0 and row 32 gives 1. Nearly clear and nearly solid pixels are not
                // counted.
                if (a > 20 && a < 235) ++partial[2 * y / s.height][2 * x / s.width];
            }
        for (auto& half : partial)
            for (int count : half) EXPECT_GE(count, 6) << name;
    }
}

TEST_F(AtlasTest, EdgesAreExtrudedAndTransparentPixelsCarryColour) {
    // Filtering reads a pixel past the sprite: the padding repeats the edge, so an opaque sprite
    // stretched wide keeps opaque edges.
    const engine::SpriteRect& white = *atlas->Find(sprites::kWhite);
    // The offsets are the pixel just before the sprite and the one just after it. The width serves
    // for the vertical probe too, which relies on this sprite being square.
    for (int d : {-1, white.width}) {
        EXPECT_EQ(atlas->Page().At(white.x + d, white.y + 2)[3], 255);
        EXPECT_EQ(atlas->Page().At(white.x + 2, white.y + d)[3], 255);
    }
    // Just outside a red block's outline the transparent pixels are reddish, not black, so scaling
    // shows no dark fringe.
    const engine::SpriteRect& red = *atlas->Find(sprites::kBlockRed);
    int y = red.height / 2, x = 0;
    while (x < red.width && Alpha(red, x, y) == 0) ++x;
    // The outline must start inside the rectangle, otherwise the pixel to its left would be
    // padding and not the sprite's own transparent ground.
    ASSERT_GT(x, 0);
    const std::uint8_t* outside = atlas->Page().At(red.x + x - 1, red.y + y);
    EXPECT_EQ(outside[3], 0);
    EXPECT_GT(outside[0], 60);
}

TEST_F(AtlasTest, NineSliceSpritesHaveBordersThatFit) {
    for (std::string_view name : {sprites::kButtonNormal, sprites::kPanel, sprites::kBoard}) {
        const engine::SpriteRect& s = *atlas->Find(name);
        EXPECT_GT(s.borderLeft, 0) << name;
        // Strictly less, so at least one column is left between the borders to stretch.
        EXPECT_LT(s.borderLeft + s.borderRight, s.width) << name;
        EXPECT_LT(s.borderTop + s.borderBottom, s.height) << name;
        auto info = DescribeSprite(name);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->width, s.width);
        EXPECT_EQ(info->border, s.borderLeft);
    }
    EXPECT_FALSE(DescribeSprite("no_such_sprite"));
}

TEST_F(AtlasTest, PackedSpritesEqualTheSpritesPaintedAlone) {
    for (std::string_view name : {sprites::kIconCup, sprites::kBlockCyan}) {
        engine::Bitmap alone = PaintSprite(name);
        const engine::SpriteRect& s = *atlas->Find(name);
        ASSERT_EQ(alone.width, s.width);
        ASSERT_EQ(alone.height, s.height);
        // Steps of 7 and 5 sample the sprite rather than compare it whole. All four bytes must
        // match, so the colour under transparent pixels counts as well.
        for (int y = 0; y < s.height; y += 7)
            for (int x = 0; x < s.width; x += 5)
                ASSERT_EQ(std::memcmp(alone.At(x, y), atlas->Page().At(s.x + x, s.y + y), 4), 0)
                    << name << " at " << x << "," << y;
    }
}

TEST_F(AtlasTest, OpaqueSpritesAreExactlyThoseWithNoTransparentTexel) {
    for (const engine::SpriteRect& s : atlas->Sprites()) {
        // A single texel below 255 settles it and ends both loops; even 254 makes the sprite not
        // opaque.
        bool every = true;
        for (int y = 0; y < s.height && every; ++y)
            for (int x = 0; x < s.width && every; ++x) every = Alpha(s, x, y) == 255;
        EXPECT_EQ(s.opaque, every) << s.name;
    }
    EXPECT_TRUE(atlas->Find(sprites::kBackground)->opaque);
    EXPECT_FALSE(atlas->Find(sprites::kBlockRed)->opaque);
}

// The web page draws from an image painted at build time and this layout: every sprite comes
// back at the place, size, border and opacity it was packed with.
TEST_F(AtlasTest, TheLayoutReadsBackAsPacked) {
    std::string error;
    const std::optional<engine::Atlas> read = AtlasFromLayoutJson(AtlasLayoutJson(*atlas), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Page().width, atlas->Page().width);
    EXPECT_EQ(read->Page().height, atlas->Page().height);
    EXPECT_TRUE(read->Page().rgba.empty());
    // Equal counts first: finding each packed name below would not reveal extra sprites in the
    // layout read back.
    ASSERT_EQ(read->Sprites().size(), atlas->Sprites().size());
    for (const engine::SpriteRect& s : atlas->Sprites()) {
        const engine::SpriteRect* r = read->Find(s.name);
        ASSERT_NE(r, nullptr) << s.name;
        EXPECT_EQ(std::tie(r->x, r->y, r->width, r->height, r->borderLeft, r->borderRight,
                           r->borderTop, r->borderBottom, r->opaque),
                  std::tie(s.x, s.y, s.width, s.height, s.borderLeft, s.borderRight, s.borderTop,
                           s.borderBottom, s.opaque))
            << s.name;
    }
}

TEST(AtlasLayout, TextThatIsNoLayoutIsRefusedWithAReason) {
    // An entry holds name, x, y, width, height, border and opacity. The bad ones lack the last
    // value, have a fractional width, run past the page (60 + 8 = 68 on a width of 64) or start at
    // a negative x.
    const char* bad[] = {
        "",
        "[]",
        R"({"width": 64, "height": 64})",
        R"({"width": 0, "height": 64, "sprites": []})",
        R"({"width": 64, "height": 99999, "sprites": []})",
        R"({"width": 64, "height": 64, "sprites": [["a", 1, 1, 8, 8, 0]]})",
        R"({"width": 64, "height": 64, "sprites": [["a", 1, 1, 8.5, 8, 0, false]]})",
        R"({"width": 64, "height": 64, "sprites": [["a", 60, 1, 8, 8, 0, false]]})",
        R"({"width": 64, "height": 64, "sprites": [["a", -1, 1, 8, 8, 0, false]]})",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(AtlasFromLayoutJson(text, &error)) << text;
        EXPECT_NE(error.find("atlas layout"), std::string::npos) << text;
    }
    std::string error;
    // The smallest good case, with width 8 and height 9 kept different so that swapping them would
    // show.
    const auto one = AtlasFromLayoutJson(
        R"({"width": 64, "height": 32, "sprites": [["a", 2, 3, 8, 9, 1, true]]})", &error);
    ASSERT_TRUE(one) << error;
    ASSERT_NE(one->Find("a"), nullptr);
    EXPECT_EQ(one->Find("a")->height, 9);
    EXPECT_TRUE(one->Find("a")->opaque);
}

}  // namespace
}  // namespace tenfold::content
