#pragma once
// Readable, stable names for parameterised tests: text made into a gtest name (letters, digits
// and underscores), so `ctest -R` and a rerun of the failed find the same test in every build.

#include <cctype>
#include <string>
#include <string_view>

namespace support {

/// "rows must be 1 to 10" -> "rows_must_be_1_to_10"; "-5" -> "minus5".
inline std::string ParamName(std::string_view text) {
    std::string name;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '-' && name.empty())
            name += "minus";
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

}  // namespace support
