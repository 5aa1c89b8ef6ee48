// The shared UTF-8 decoder: what it accepts, what it refuses, and what a lenient reader sees.

#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    char32_t codePoint;  // 0 with length 0: refused
    std::size_t length;
};

TEST(Utf8, DecodesValidSequencesAndRefusesTheRest) {
    // The refused rows lie close to accepted ones. F4 8F BF BF is U+10FFFF, and F4 90 80 80 would
    // be one above it. C0 AF and E0 80 AF would both give a slash, which has to be written as the
    // single byte 2F, and ED A0 80 would give the surrogate U+D800.
    const DecodeCase kCases[] = {
        {"ascii", "A", U'A', 1},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"last code point", "\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"stray continuation", "\x80", 0, 0},
        {"overlong slash", "\xC0\xAF", 0, 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past Unicode", "\xF4\x90\x80\x80", 0, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0},
        {"cut short", "\xE2\x82", 0, 0},
        {"missing continuation", "\xC3(", 0, 0},
    };
    for (const DecodeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto decoded = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(decoded.has_value(), c.length > 0);
        if (decoded) {
            EXPECT_EQ(decoded->codePoint, c.codePoint);
            EXPECT_EQ(decoded->length, c.length);
        }
        EXPECT_EQ(Utf8Length(c.bytes, 0), c.length);
        // On refused bytes the lenient reader reports a length of 1, whatever the lead byte
        // promised. For the cut-short E2 82 it steps over E2 alone, so a loop that adds the length
        // can't stand still.
        const Utf8Char lenient = DecodeUtf8OrReplacement(c.bytes, 0);
        EXPECT_EQ(lenient.codePoint, c.length ? c.codePoint : kReplacementCharacter);
        EXPECT_EQ(lenient.length, c.length ? c.length : 1u) << "a reader always moves on";
    }
    // Index 3 equals the size of "abc", so there is no byte to read and the result is empty.
    EXPECT_FALSE(DecodeUtf8("abc", 3)) << "past the end";
}

}  // namespace
}  // namespace platform
