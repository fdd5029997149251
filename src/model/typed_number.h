// Numbers as the user types them into the editor's fields (Jump's record
// number, the conversion window's values, Seek's hex bytes): white space
// first where the field allows it, one optional sign, in base 16 an
// optional 0x or 0X, then the digits of the base up to the first other
// character. No digits read as 0; nothing is ever refused.
#pragma once

#include <cstdint>

enum class LeadingBlanks {
    END_THE_NUMBER,  // a blank before the number reads as no digits
    SKIPPED,
};

struct TypedNumber {
    int32_t saturated;  // the value, or the nearest signed 32-bit limit beyond that range
    int64_t wide;       // the value, or the nearest signed 64-bit limit beyond that range
    uint32_t low_bits;  // the low 32 bits of the exact value, however many digits
};

// radix is 2 to 16.
TypedNumber readTypedNumber(const char* text, int radix, LeadingBlanks blanks);
