#pragma once
// The one UTF-8 decoder: everything that reads outside text, names or lines to draw goes
// through it. Header-only, so the save format's reader needs no library for it.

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
inline std::size_t Utf8SequenceLength(unsigned char lead) {
    return lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 0;
}

/// The character at s[i], or nothing for a malformed sequence: a stray or missing continuation
/// byte, an overlong form, a surrogate, a value past U+10FFFF, or text cut short.
inline std::optional<Utf8Char> DecodeUtf8(std::string_view s, std::size_t i) {
    if (i >= s.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = Utf8SequenceLength(lead);
    if (n == 0 || n > s.size() - i) return std::nullopt;
    char32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Utf8Char{cp, n};
}

/// The character at s[i], or U+FFFD taking one byte where none is valid, so a reader always
/// moves on.
inline Utf8Char DecodeUtf8OrReplacement(std::string_view s, std::size_t i) {
    if (const auto c = DecodeUtf8(s, i)) return *c;
    return {kReplacementCharacter, 1};
}

/// Length of a valid UTF-8 sequence at s[i] (1 to 4), or 0 when there is none.
inline std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto c = DecodeUtf8(s, i);
    return c ? c->length : 0;
}

}  // namespace platform
