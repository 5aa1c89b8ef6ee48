/*
 * Builds the icon by painting four block sprites one at a time and copying their pixels, row by
 * row, into a transparent square bitmap.
 */
#include "content/art/app_icon.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "content/art/sprite_names.h"
#include "content/art/sprites.h"
#include "engine/atlas.h"

namespace tenfold::content {

engine::Bitmap PaintAppIcon() {
    namespace sp = sprites;
    engine::Bitmap icon;
    icon.width = icon.height = kAppIconSize;
    icon.rgba.assign(std::size_t(kAppIconSize) * kAppIconSize * 4, 0);
    static constexpr std::array<std::string_view, 4> kBlocks = {sp::kBlockRed, sp::kBlockYellow,
                                                                sp::kBlockBlue, sp::kBlockGreen};
    for (std::size_t i = 0; i < kBlocks.size(); ++i) {
        const engine::Bitmap block = PaintSprite(kBlocks[i]);
        // Two blocks a row, centred; a block larger than its quarter is cut to it.
        const int cell = kAppIconSize / 2;
        const int size = std::min({block.width, block.height, cell});
        // Blocks of 100 pixels leave a margin of (256 - 200) / 2 = 28, so the columns start at 28
        // and 128. At the largest size, 128, the margin is 0 and the blocks fill the icon.
        const int left = (kAppIconSize - 2 * size) / 2 + int(i % 2) * size;
        const int top = (kAppIconSize - 2 * size) / 2 + int(i / 2) * size;
        for (int y = 0; y < size; ++y)
            std::copy_n(block.At(0, y), std::size_t(size) * 4, icon.At(left, top + y));
    }
    return icon;
}

}  // namespace tenfold::content
