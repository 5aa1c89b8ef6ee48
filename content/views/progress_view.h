#pragma once
// The level progress bar of the "Game" scene with its two chest marks and the cup, their reward
// animations, and the in-game case panel (keys for rotations).

namespace engine {
class Node;
}

namespace tenfold {
class CelebrationQueue;
}

namespace tenfold::content {

/// Where the bar sits on the canvas (under the score, above the board).
inline constexpr float kProgressBarY = 630;

/// Builds the progress bar and its reward animations under `canvas` (a full-canvas node). Build
/// it after the score area, so the score is counted before the bar reads it. The reward keys fly
/// to `keyCounter`; without one they fly to the key counter's usual place.
void BuildProgressArea(engine::Node& canvas, engine::Node* keyCounter = nullptr,
                       CelebrationQueue* celebrations = nullptr);

/// Builds the in-game case button ("CasePanel") and its opening ("OpenCase") under `canvas`.
/// Build it late: the opening's dim layer must draw over the board and the tray.
void BuildCasePanel(engine::Node& canvas);

}  // namespace tenfold::content
