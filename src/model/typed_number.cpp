/*
 * Reads the digits in one pass into two accumulators, a 64-bit magnitude that stops at its limit
 * and a 32-bit one that wraps, then applies the sign to both.
 */
#include "model/typed_number.h"

#include <algorithm>

#include "tui/ascii_text.h"

TypedNumber readTypedNumber(const char* s, int radix, LeadingBlanks blanks) {
    if (blanks == LeadingBlanks::SKIPPED)
        while (isAsciiBlank(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    // The prefix counts only when a hex digit follows: "0x1F" reads as 31, while "0xg" reads as 0
    // and ends at the x.
    if (radix == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hexDigitValue(s[2]) >= 0)
        s += 2;

    // Past the magnitude of INT64_MIN the value only saturates, so the
    // magnitude stops growing there and cannot overflow.
    constexpr uint64_t WIDE_LIMIT = uint64_t{INT64_MAX} + 1;
    uint64_t wide = 0;
    uint32_t low_bits = 0;
    for (int d; (d = digitValueIn(*s, radix)) >= 0; ++s) {
        const auto r = static_cast<uint64_t>(radix);
        const auto digit = static_cast<uint64_t>(d);
        wide = wide > (WIDE_LIMIT - digit) / r ? WIDE_LIMIT : wide * r + digit;
        low_bits = low_bits * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
    }
    constexpr uint64_t LIMIT = uint64_t{INT32_MAX} + 1;
    const uint64_t magnitude = std::min(wide, LIMIT);

    TypedNumber n{};
    if (negative) {
        // A magnitude of 2147483648 does not fit int32_t, so the limit is returned directly
        // instead of being negated.
        n.saturated = magnitude >= LIMIT ? INT32_MIN : -static_cast<int32_t>(magnitude);
        // Unsigned negation wraps to two's complement: -1 gives 0xFFFFFFFF.
        n.low_bits = 0u - low_bits;
        n.wide = wide >= WIDE_LIMIT ? INT64_MIN : -static_cast<int64_t>(wide);
    } else {
        n.saturated = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
        n.low_bits = low_bits;
        n.wide = wide > INT64_MAX ? INT64_MAX : static_cast<int64_t>(wide);
    }
    return n;
}
