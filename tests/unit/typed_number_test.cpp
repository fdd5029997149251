// The one reader of typed numbers behind Jump, the conversion window and
// Seek's hex bytes.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/typed_number.h"

namespace {

struct NumberCase {
    const char* text;
    int radix;
    LeadingBlanks blanks;
    int32_t saturated;
    uint32_t low_bits;
};

constexpr LeadingBlanks SKIPPED = LeadingBlanks::SKIPPED;
constexpr LeadingBlanks ENDS = LeadingBlanks::END_THE_NUMBER;

const NumberCase NUMBERS[] = {
    {"", 10, SKIPPED, 0, 0},
    {"42", 10, SKIPPED, 42, 42},
    {" \t+42", 10, SKIPPED, 42, 42},
    {" 42", 16, ENDS, 0, 0},                    // a blank ends it before any digit
    {"-1", 16, ENDS, -1, 0xFFFFFFFF},
    {"12ab", 10, SKIPPED, 12, 12},              // digits up to the first other character
    {"1FF", 16, ENDS, 0x1FF, 0x1FF},
    {"0x1f", 16, ENDS, 0x1F, 0x1F},
    {"0X", 16, ENDS, 0, 0},                     // a prefix without digits is the digit 0
    {"0x10", 10, SKIPPED, 0, 0},                // no prefix outside base 16
    {"102", 2, ENDS, 2, 2},
    {"778", 8, ENDS, 077, 077},
    {"80000000", 16, ENDS, INT32_MAX, 0x80000000},
    {"-80000000", 16, ENDS, INT32_MIN, 0x80000000},
    {"-FFFFFFFFF", 16, ENDS, INT32_MIN, 1},
    {"99999999999999999", 10, SKIPPED, INT32_MAX, 0x5D89FFFF},
    {"300", 10, SKIPPED, 300, 300},
};

TEST(TypedNumber, ReadsSignPrefixAndDigitsSaturatingOrKeepingTheLowBits) {
    for (const NumberCase& c : NUMBERS) {
        const TypedNumber n = readTypedNumber(c.text, c.radix, c.blanks);
        EXPECT_EQ(n.saturated, c.saturated) << '"' << c.text << "\" in base " << c.radix;
        EXPECT_EQ(n.low_bits, c.low_bits) << '"' << c.text << "\" in base " << c.radix;
    }
}

// Record numbers of files past 2 GiB need the full 64 bits.
TEST(TypedNumber, TheWideValueSaturatesAt64Bits) {
    const struct { const char* text; int radix; int64_t wide; } cases[] = {
        {"4398046511104", 10, 4398046511104},
        {"-4398046511104", 10, -4398046511104},
        {"9223372036854775807", 10, INT64_MAX},
        {"9223372036854775808", 10, INT64_MAX},
        {"99999999999999999999999", 10, INT64_MAX},
        {"-9223372036854775808", 10, INT64_MIN},
        {"-99999999999999999999999", 10, INT64_MIN},
        {"FFFFFFFFFFFFFFFFFF", 16, INT64_MAX},
        {"12ab", 10, 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readTypedNumber(c.text, c.radix, SKIPPED).wide, c.wide) << c.text;
}

}  // namespace
