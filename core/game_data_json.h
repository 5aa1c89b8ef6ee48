#pragma once
// The game record as JSON: one member per line in declaration order, date-times as
// {"ticks": N, "kind": K}, the layout the save tool prints and reads.

#include <string>
#include <string_view>

#include "core/game_data.h"

namespace tenfold {

/// The record as JSON text, ending in a newline.
std::string GameDataToJson(const GameData& record);

/// Reads a record from JSON; every member must be present with its type and list length. On
/// failure returns false and names the member in `error`.
bool GameDataFromJson(std::string_view text, GameData& out, std::string* error = nullptr);

}  // namespace tenfold
