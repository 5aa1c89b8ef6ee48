#pragma once
// UTF-8 checks shared by everything that passes outside text on.

#include <cstddef>
#include <string_view>

namespace platform {

/// Length of a valid UTF-8 sequence at s[i] (1 to 4), or 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i);

}  // namespace platform
