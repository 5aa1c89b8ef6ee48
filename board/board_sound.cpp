/*
 * Gives callers one function for sounds, so volume and looping are set in one place.
 */
#include "board/board_sound.h"

#include "core/game_events.h"
#include "session/game_sound_manager.h"

namespace tenfold {

void PlayBoardSound(const std::string& name) {
    GameEvents::PlaySound(name, GameSoundManager::SOUND_VOLUMN, false);
}

}  // namespace tenfold
