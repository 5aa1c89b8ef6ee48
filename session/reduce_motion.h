#pragma once
// The player's "Reduce motion" setting: no shake and no sparks when lines clear. The save
// record has no field for it and its format stays what the other build reads, so the setting
// lives in the engine's prefs.

namespace tenfold {

/// The prefs key of the setting (1 = on).
inline constexpr const char* kReduceMotionKey = "ReduceMotion";

/// Whether the player asked for less motion.
bool ReduceMotion();
/// Stores the setting at once (a failed write is logged; the value holds for this run).
void SetReduceMotion(bool on);

}  // namespace tenfold
