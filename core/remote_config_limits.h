#pragma once
// The ranges the remote parameters must lie in. The service can deliver anything: a negative
// reward would take keys away, a price of 0 makes cases free, an unknown check-in type freezes
// the calendar. Every value is bounded before it reaches the record, and the record's own copies
// (saved by an older build, or damaged) are bounded when it is read.

#include <cstdint>
#include <string_view>

#include "core/game_data.h"

namespace tenfold::remote_limits {

/// The value to store for a remote integer key: a value outside the key's range (beyond its
/// record field's width, an unknown check-in type) takes the key's built-in default. A changed
/// value is logged once, naming the key. Keys without a range pass unchanged.
std::int64_t Bounded(std::string_view key, std::int64_t value);

/// Bounds every remote parameter held in the record the same way; returns whether any changed.
bool BoundRecord(GameData& data);

}  // namespace tenfold::remote_limits
