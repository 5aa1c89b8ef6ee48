#pragma once
// Leaves a record as the game's save: in the file and in memory alike, as the game leaves them
// whenever it saves. A file written behind the record in memory is lost to that record's next
// save, such as the remote values applied when the services' start-up check answers, which may
// happen in the very frame a scene loads.

#include <gtest/gtest.h>

#include "core/binary_data_stream.h"
#include "core/game_data.h"
#include "core/game_manager.h"

namespace tenfold::testing {

inline ::testing::AssertionResult StoreGame(const GameData& record) {
    if (!BinaryDataStream::Save(record, GameManager::gameDataKey))
        return ::testing::AssertionFailure() << "the record was not written";
    GameManager::SetCurrentGameData(record);
    return ::testing::AssertionSuccess();
}

}  // namespace tenfold::testing
