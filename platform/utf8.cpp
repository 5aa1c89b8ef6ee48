/*
 * Decodes the UTF-8 character at a byte offset, with the checks made in DecodeUtf8, whose empty
 * result the two helpers below it turn into U+FFFD or length 0.
 */
#include "platform/utf8.h"

namespace platform {

std::size_t Utf8SequenceLength(unsigned char lead) {
    return lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 0;
}

std::optional<Utf8Char> DecodeUtf8(std::string_view s, std::size_t i) {
    if (i >= s.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t n = Utf8SequenceLength(lead);
    // i is below s.size() here, so the subtraction cannot wrap.
    if (n == 0 || n > s.size() - i) return std::nullopt;
    // The shifted mask keeps the lead byte's payload bits: for E2 82 AC, n is 3, the mask is 0x0F,
    // and cp grows from 0x2 to 0x82 to 0x20AC.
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

Utf8Char DecodeUtf8OrReplacement(std::string_view s, std::size_t i) {
    if (const auto c = DecodeUtf8(s, i)) return *c;
    return {kReplacementCharacter, 1};
}

std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto c = DecodeUtf8(s, i);
    return c ? c->length : 0;
}

}  // namespace platform
