#pragma once
// The game's icon (desktop entry, window, web page): four of its own blocks, painted as the
// board paints them.

#include <cstddef>  // bitmap.h uses size_t

#include "engine/bitmap.h"

namespace tenfold::content {

/// The icon's size in pixels, square.
inline constexpr int kAppIconSize = 256;

/// Paints the icon: a 2 x 2 square of blocks on a transparent ground.
engine::Bitmap PaintAppIcon();

}  // namespace tenfold::content
