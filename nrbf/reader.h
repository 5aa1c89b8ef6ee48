#pragma once
// Reads an [MS-NRBF] stream into an object graph. The input is treated as hostile: every length
// is checked against the bytes left, tables grow only with what the bytes pay for, nesting is
// bounded, and every failure is returned as a message rather than thrown.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "nrbf/graph.h"

namespace nrbf {

/// Parses a whole stream (header to end record). On failure returns nothing and, when `error`
/// is given, says what was wrong and at which byte.
std::optional<Graph> Parse(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

/// The same, reusing the tables of `graph` (saves their allocations on repeated parses).
bool ParseInto(std::span<const std::uint8_t> bytes, Graph& graph, std::string* error = nullptr);

}  // namespace nrbf
