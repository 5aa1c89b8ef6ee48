#pragma once
// JSON from outside the game (inbox messages, remote values, prefs, the save tool's input) is
// parsed only after a scan bounds its nesting, so no hostile file can exhaust the stack of code
// that walks the parsed value recursively.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Far deeper than any file of the game nests.
inline constexpr int kMaxJsonDepth = 64;

/// True when the text opens no more than `maxDepth` arrays and objects inside each other
/// (scanned without parsing).
bool NestsWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

/// The parsed value, or nothing with the reason ("nested deeper than 64 levels", the parser's
/// message) when the text is not JSON within the bound. `endedEarly` is set when the text is a
/// good beginning that stops before its end, as a file still being written does.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string* error = nullptr,
                                               bool* endedEarly = nullptr,
                                               int maxDepth = kMaxJsonDepth);

}  // namespace platform
