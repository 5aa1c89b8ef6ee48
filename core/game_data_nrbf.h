#pragma once
// The game record as an [MS-NRBF] stream, laid out as .NET's BinaryFormatter writes this class.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_data.h"

namespace tenfold {

/// The library written with the record's class (Unity's name for the game's scripts).
inline constexpr std::string_view kGameDataLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Appends the stream of one record to `out`. Fails (with the reason) for a record that breaks
/// the list sizes or holds a string too long for the format.
bool SerializeGameData(const GameData& record, std::vector<std::uint8_t>& out,
                       std::string* error = nullptr,
                       std::string_view libraryName = kGameDataLibrary);

enum class DecodeStatus {
    Ok,
    NotGameData,  // a well-formed stream whose root is another type
    Malformed,    // not a readable stream, or a record with missing or mistyped members
};

/// Reads one record from a stream, its lists with the lengths they were stored with (see
/// GameData::RepairListSizes). `error` gets the reason when the status is not Ok (for
/// NotGameData, the root's type name).
DecodeStatus DecodeGameData(std::span<const std::uint8_t> bytes, GameData& out,
                            std::string* error = nullptr);

}  // namespace tenfold
