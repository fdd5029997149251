// The values the data inspector shows for byte strings, and the bytes a typed
// value becomes: tables of bytes against field texts in both byte orders.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/cursor_values.h"

namespace {

constexpr ByteOrder LE = ByteOrder::LITTLE;
constexpr ByteOrder BE = ByteOrder::BIG;

// Puts the bytes in file order and counts them in available, which has to start at 0 for the index
// to work. The list must fit the byte array; the longest one here has 8.
InspectedBytes bytesOf(std::initializer_list<int> bytes) {
    InspectedBytes in{};
    for (int b : bytes) in.byte[in.available++] = static_cast<uint8_t>(b);
    return in;
}

// One run of bytes and the text expected for it in each byte order. The list does not own its
// bytes: the array behind it lives as long as the brace-initialised table, so a case must not be
// copied out of the test that holds it.
struct FieldCase {
    std::initializer_list<int> bytes;
    ValueKind kind;
    int width;
    const char* little;
    const char* big;
};

TEST(InspectorValues, FieldTextsInBothByteOrders) {
    using K = ValueKind;
    // The same bytes serve both columns. 34 12 is 0x1234 = 4660 read little-endian and 0x3412 =
    // 13330 read big-endian; FE FF FF FF is -2 one way and 0xFEFFFFFF = -16777217 the other. Many
    // big-endian floats come out tiny because their exponent bits turn to zero: 00 00 80 3F
    // becomes 0x0000803F, a denormal of 32831 times 2^-149, about 4.6006e-41. FF FF FF 7F as a
    // time is -129 big-endian, so 2 minutes 9 seconds before 1970.
    const FieldCase cases[] = {
        // Integers at their limits, unsigned and signed.
        {{0xFF}, K::UNSIGNED, 1, "255", "255"},
        {{0xFF}, K::SIGNED, 1, "-1", "-1"},
        {{0x80}, K::SIGNED, 1, "-128", "-128"},
        {{0x7F}, K::SIGNED, 1, "127", "127"},
        {{0x34, 0x12}, K::UNSIGNED, 2, "4660", "13330"},
        {{0x34, 0x12}, K::HEX, 2, "1234", "3412"},
        {{0x00, 0x80}, K::SIGNED, 2, "-32768", "128"},
        {{0xFE, 0xFF, 0xFF, 0xFF}, K::SIGNED, 4, "-2", "-16777217"},
        {{0x78, 0x56, 0x34, 0x12}, K::HEX, 4, "12345678", "78563412"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, K::UNSIGNED, 8, "18446744073709551615",
         "18446744073709551615"},
        {{0x00, 0, 0, 0, 0, 0, 0, 0x80}, K::SIGNED, 8, "-9223372036854775808", "128"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, K::SIGNED, 8, "9223372036854775807",
         "-129"},
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, K::HEX, 8, "0807060504030201",
         "0102030405060708"},
        // Floats: ordinary, negative zero, the infinities, NaN, the extremes.
        {{0x00, 0x00, 0x80, 0x3F}, K::FLOAT, 4, "1", "4.6006e-41"},
        {{0x00, 0x00, 0x00, 0x80}, K::FLOAT, 4, "-0", "1.8e-43"},
        {{0x00, 0x00, 0x80, 0x7F}, K::FLOAT, 4, "Infinity", "4.6096e-41"},
        {{0x00, 0x00, 0x80, 0xFF}, K::FLOAT, 4, "-Infinity", "4.6275e-41"},
        {{0x00, 0x00, 0xC0, 0x7F}, K::FLOAT, 4, "NaN", "6.9055e-41"},
        {{0xFF, 0xFF, 0x7F, 0x7F}, K::FLOAT, 4, "3.4028235e+38", "-NaN"},
        {{0x01, 0x00, 0x00, 0x00}, K::FLOAT, 4, "1e-45", "2.3509887e-38"},
        {{0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}, K::FLOAT, 8, "0.1", "-1.5423487136675799e-180"},
        {{0, 0, 0, 0, 0, 0, 0xF0, 0xFF}, K::FLOAT, 8, "-Infinity", "3.04814e-319"},
        {{0, 0, 0, 0, 0, 0, 0xF8, 0xFF}, K::FLOAT, 8, "-NaN", "3.1493e-319"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF, 0x7F}, K::FLOAT, 8, "1.7976931348623157e+308", "-NaN"},
        {{0, 0, 0, 0, 0, 0, 0, 0x80}, K::FLOAT, 8, "-0", "6.3e-322"},
        // The byte in binary, and 32-bit Unix times either side of 1970.
        {{0x5A}, K::BINARY, 1, "01011010", "01011010"},
        {{0x00, 0x00, 0x00, 0x00}, K::UNIX_TIME, 4, "1970-01-01 00:00:00 UTC", "1970-01-01 00:00:00 UTC"},
        {{0xFF, 0xFF, 0xFF, 0x7F}, K::UNIX_TIME, 4, "2038-01-19 03:14:07 UTC", "1969-12-31 23:57:51 UTC"},
        {{0x00, 0x00, 0x00, 0x80}, K::UNIX_TIME, 4, "1901-12-13 20:45:52 UTC", "1970-01-01 00:02:08 UTC"},
        {{0x00, 0x5B, 0x2C, 0x69}, K::UNIX_TIME, 4, "2025-11-30 14:56:00 UTC", "1970-03-11 03:45:45 UTC"},
    };
    for (const FieldCase& c : cases) {
        const InspectedBytes in = bytesOf(c.bytes);
        // The expected text names the case in the message, since the table has no titles.
        EXPECT_EQ(valueText(in, c.kind, c.width, LE), c.little) << "little-endian, case " << c.little;
        EXPECT_EQ(valueText(in, c.kind, c.width, BE), c.big) << "big-endian, case " << c.big;
    }
}

// A value needs its whole width in the bytes that are left; a part of it is never shown as if it
// were complete.
TEST(InspectorValues, AValueWiderThanWhatIsLeftOfTheFileIsNotAvailable) {
    const InspectedBytes three = bytesOf({0x01, 0x02, 0x03});
    // Only the first two bytes count here: 0x0201 = 513. The third is left alone.
    EXPECT_EQ(valueText(three, ValueKind::UNSIGNED, 2, LE), "513");
    // One byte short. Taking the missing byte as 0 would show 197121, a number the file does not
    // hold.
    EXPECT_EQ(valueText(three, ValueKind::UNSIGNED, 4, LE), "n/a");
    EXPECT_EQ(valueText(three, ValueKind::FLOAT, 8, BE), "n/a");
    // Nothing is left at all, so even the kinds that need a single byte have no value.
    const InspectedBytes none = bytesOf({});
    EXPECT_EQ(valueText(none, ValueKind::BINARY, 1, LE), "n/a");
    EXPECT_EQ(valueText(none, ValueKind::UTF8, 1, LE), "n/a");
}

// Two ways to fail are kept apart: "n/a" for a sequence that is right so far but cut off by the
// end of the file, "not UTF-8" as soon as no further byte could make it right. So E2 82 is "n/a",
// while E0 80 is already wrong, because after E0 the second byte must be at least A0. A whole one
// decodes as E2 82 AC: 2, 02 and 2C joined as 4, 6 and 6 bits give U+20AC.
TEST(InspectorValues, Utf8CharacterAtTheFirstByte) {
    const struct {
        std::initializer_list<int> bytes;
        const char* text;
    } cases[] = {
        {{'A'}, "U+0041 'A'"},
        {{0x0A}, "U+000A (1 byte)"},
        {{0xC3, 0xA9}, "U+00E9 (2 bytes)"},
        {{0xE2, 0x82, 0xAC}, "U+20AC (3 bytes)"},
        {{0xF0, 0x9F, 0x98, 0x80}, "U+1F600 (4 bytes)"},
        {{0xC3}, "n/a"},                     // the file ends inside the sequence
        {{0xC3, 0x41}, "not UTF-8"},         // no continuation byte
        {{0xC0, 0x80}, "not UTF-8"},         // overlong
        {{0xED, 0xA0, 0x80}, "not UTF-8"},   // a surrogate
        {{0xF4, 0x90, 0x80, 0x80}, "not UTF-8"},  // past U+10FFFF
        {{0x80}, "not UTF-8"},
        // Gone wrong before the file ends: not UTF-8, however it would go on.
        {{0xE2, 0x41}, "not UTF-8"},
        {{0xF0, 0x9F, 0x41}, "not UTF-8"},
        {{0xE0, 0x80}, "not UTF-8"},   // would be overlong
        {{0xED, 0xA0}, "not UTF-8"},   // would be a surrogate
        {{0xF4, 0x90}, "not UTF-8"},   // would be past U+10FFFF
        {{0xE2, 0x82}, "n/a"},
        {{0xF4, 0x8F, 0xBF}, "n/a"},
    };
    // The width passed is 1 even for longer characters: the first byte of the sequence tells its
    // length, not the caller.
    for (const auto& c : cases) EXPECT_EQ(valueText(bytesOf(c.bytes), ValueKind::UTF8, 1, LE), c.text);
}

// A typed line, the byte order it is stored in, and the bytes expected, lowest file offset first.
struct TypedCase {
    const char* text;
    ByteOrder order;
    std::initializer_list<int> bytes;
};

TEST(InspectorValues, TypedValuesBecomeTheirBytes) {
    // The type name may be in either case, spaces around the parts are ignored, and 0x marks
    // hexadecimal: 305419896 is 0x12345678, stored as 78 56 34 12 little-endian. The long f32 case
    // guards against parsing through a double: that would round up to the exact midpoint, and the
    // tie would then go to the even neighbour, 3F 80 00 02 instead of 3F 80 00 01.
    const TypedCase cases[] = {
        {"u8 255", LE, {0xFF}},
        {"s8 -128", LE, {0x80}},
        {"U16 0x1234", LE, {0x34, 0x12}},
        {"u16 0x1234", BE, {0x12, 0x34}},
        {"s16 -2", BE, {0xFF, 0xFE}},
        {"  u32   305419896  ", LE, {0x78, 0x56, 0x34, 0x12}},
        {"s32 -2147483648", LE, {0x00, 0x00, 0x00, 0x80}},
        {"u64 18446744073709551615", BE, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"s64 -9223372036854775808", BE, {0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"f32 1", LE, {0x00, 0x00, 0x80, 0x3F}},
        {"f32 -0", BE, {0x80, 0x00, 0x00, 0x00}},
        // The largest floats, as the inspector shows them.
        {"f32 3.4028235e+38", LE, {0xFF, 0xFF, 0x7F, 0x7F}},
        {"f32 -3.4028235e+38", BE, {0xFF, 0x7F, 0xFF, 0xFF}},
        // Just under halfway between 1.0000001 and the float after it:
        // rounded once, to the lower one.
        {"f32 1.00000017881393432617187499", BE, {0x3F, 0x80, 0x00, 0x01}},
        {"f64 0.1", LE, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"f64 -inf", BE, {0xFF, 0xF0, 0, 0, 0, 0, 0, 0}},
    };
    for (const TypedCase& c : cases) {
        const TypedValue v = parseTypedValue(c.text, c.order);
        // Stops at the first refusal, as a refused value has no bytes worth comparing.
        ASSERT_TRUE(v.ok) << c.text << ": " << v.error;
        // Must hold before the loop, which walks the expected bytes and would otherwise read
        // beyond the parsed length.
        ASSERT_EQ(v.length, static_cast<int>(c.bytes.size())) << c.text;
        int i = 0;
        // The comparison has already advanced i when the message is built, hence i - 1.
        for (int b : c.bytes) EXPECT_EQ(v.byte[i++], b) << c.text << " byte " << i - 1;
    }
}

// Two kinds of refusal: a well-formed number that does not fit is repeated as it was typed,
// hexadecimal included, with the type's name; anything else gets the one line that explains the
// syntax. Most range cases sit one step past a limit, such as 256 for u8, whose largest value is
// 255. 3.4028236e38 lies beyond the midpoint between the largest float and 2^128, so it would
// become infinity, while 3.4028235e+38 is accepted above.
TEST(InspectorValues, TypedValuesOutOfRangeOrMalformedAreRefusedWithTheReason) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"u8 256", "256 is out of range for u8"},
        {"u8 -1", "-1 is out of range for u8"},
        {"s8 128", "128 is out of range for s8"},
        {"s8 -129", "-129 is out of range for s8"},
        {"s16 32768", "32768 is out of range for s16"},
        {"u32 0x100000000", "0x100000000 is out of range for u32"},
        {"u64 18446744073709551616", "18446744073709551616 is out of range for u64"},
        {"s64 9223372036854775808", "9223372036854775808 is out of range for s64"},
        {"f32 1e39", "1e39 is out of range for f32"},
        {"f32 3.4028236e38", "3.4028236e38 is out of range for f32"},  // rounds to infinity
        {"f64 1e999", "1e999 is out of range for f64"},
        {"", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"u32", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"u24 5", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"u16 12ab", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"u16 0x", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"f32 1.5x", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"u16 1 2", "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
    };
    for (const auto& c : cases) {
        const TypedValue v = parseTypedValue(c.text, LE);
        // Does not stop the loop, so one run reports every line that was wrongly accepted.
        EXPECT_FALSE(v.ok) << c.text;
        EXPECT_EQ(v.error, c.error) << c.text;
    }
}

}  // namespace
