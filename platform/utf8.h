#pragma once
// The one UTF-8 decoder: everything that reads outside text, names or lines to draw goes
// through it.

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

/// One character: its code point and how many bytes it takes.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

/// What a broken sequence reads as where text must be shown anyway.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// The length a lead byte announces (1 to 4), or 0 for a byte that cannot start a character.
std::size_t Utf8SequenceLength(unsigned char lead);

/// The character at s[i], or nothing for a malformed sequence: a stray or missing continuation
/// byte, an overlong form, a surrogate, a value past U+10FFFF, or text cut short.
std::optional<Utf8Char> DecodeUtf8(std::string_view s, std::size_t i);

/// The character at s[i], or U+FFFD taking one byte where none is valid, so a reader always
/// moves on.
Utf8Char DecodeUtf8OrReplacement(std::string_view s, std::size_t i);

/// Length of a valid UTF-8 sequence at s[i] (1 to 4), or 0 when there is none.
std::size_t Utf8Length(std::string_view s, std::size_t i);

}  // namespace platform
