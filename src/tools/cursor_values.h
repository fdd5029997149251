// The values that start at one byte of the file, as the data inspector shows
// them: integers of 8 to 64 bits, unsigned and signed, in hex; floats of 32
// and 64 bits; the byte in binary; the character a UTF-8 sequence there
// stands for; a 32-bit Unix time. And the other way: a typed value turned
// into the bytes that hold it. Pure functions, no screen and no file.
#pragma once

#include <cstdint>
#include <string>

enum class ByteOrder : uint8_t { LITTLE, BIG };

constexpr ByteOrder otherOrder(ByteOrder order) {
    return order == ByteOrder::LITTLE ? ByteOrder::BIG : ByteOrder::LITTLE;
}

const char* byteOrderName(ByteOrder order);  // "Little-endian" or "Big-endian"

// The widest value read: 64 bits.
constexpr int INSPECTED_BYTES = 8;

// The bytes from the cursor on, and how many of them the file has: a value
// wider than that is not available.
struct InspectedBytes {
    uint8_t byte[INSPECTED_BYTES];
    int available;
};

// What a field shows.
enum class ValueKind : uint8_t {
    UNSIGNED,  // decimal
    SIGNED,    // decimal, two's complement
    HEX,       // upper-case digits, two a byte
    FLOAT,     // IEEE 754, the shortest text that reads back the same
    BINARY,    // the first byte's eight bits
    UNIX_TIME, // seconds since 1970 (signed), as a UTC date and time
    UTF8,      // the code point of the sequence that starts at the first byte
};

// The text of a field that reads `bytes` bytes (1, 2, 4 or 8) in an order;
// "n/a" when the file ends before the value does.
std::string valueText(const InspectedBytes& in, ValueKind kind, int bytes, ByteOrder order);

constexpr const char* NOT_AVAILABLE = "n/a";

// A value typed as a type name and a number: "u32 1234", "s16 -2",
// "u8 0xFF", "f64 -1.5e3". The type names are u8 s8 u16 s16 u32 s32 u64 s64
// f32 f64 (either case); integers are decimal or, after 0x, hex.
struct TypedValue {
    bool ok;
    uint8_t byte[INSPECTED_BYTES];  // in the order asked for
    int length;                     // bytes of the value
    std::string error;              // why it was refused, when !ok
};

TypedValue parseTypedValue(const std::string& text, ByteOrder order);
