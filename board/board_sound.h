#pragma once
// The sounds the board and the pieces request.

#include <string>

namespace tenfold {

/// Raises PlaySound(name, the game's sound-effect volume, no loop).
void PlayBoardSound(const std::string& name);

}  // namespace tenfold
