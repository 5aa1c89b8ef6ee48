/*
 * Parses JSON of limited depth and reports failure as an empty result instead of an exception. A
 * bracket count runs first, so text nested too deep never reaches the parser.
 */
#include "platform/json_bounded.h"

namespace platform {

// "[[1]]" reaches depth 2: it passes a limit of 2 and fails a limit of 1. Mismatched brackets are
// left to the parser.
bool NestsWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string* error,
                                               bool* endedEarly, int maxDepth) {
    if (endedEarly) *endedEarly = false;
    if (!NestsWithin(text, maxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The position counts from 1 and passes the end when input runs out: "[1," fails at 4 of 3
        // bytes, "[1,]" at 4 of 4.
        if (endedEarly) *endedEarly = e.byte > text.size();
        if (error) *error = e.what();
    } catch (const nlohmann::json::exception& e) {
        // Catches what is not a syntax error, such as the number 1e999, which is out of range.
        if (error) *error = e.what();
    }
    return std::nullopt;
}

}  // namespace platform
