#pragma once
// The rules both case buttons share: when a case can be opened and what opening one does to
// the record.

#include "core/game_data.h"

namespace tenfold {

/// The keys reach the price; a price of 0 or less would make cases free, so it never opens.
bool CanOpenCase(const GameData& data);
/// Spends the price and adds the case's rotations (never fewer than none); does not save.
void BuyCase(GameData& data);

}  // namespace tenfold
