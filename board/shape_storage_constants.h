#pragma once
// Sizes shared by the catalogue and the tray.

namespace tenfold {

/// Number of rotation groups (ShapeStorage::GROUP_LENGTH).
inline constexpr int ShapeGroupCount = 9;

}  // namespace tenfold
