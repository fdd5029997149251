#include "app/typed_number.h"

#include <algorithm>
#include <cstring>

#include "tui/ascii_text.h"

namespace {

bool isBlank(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

// The digit's value in the radix, or -1 when c is none of its digits.
int digitIn(char c, int radix) {
    const int value = hexDigitValue(c);
    return value < radix ? value : -1;
}

}  // namespace

TypedNumber readTypedNumber(const char* s, int radix, LeadingBlanks blanks) {
    if (blanks == LeadingBlanks::SKIPPED)
        while (isBlank(*s)) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    if (radix == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && hexDigitValue(s[2]) >= 0)
        s += 2;

    // Past the magnitude of INT32_MIN the value only saturates, so the
    // magnitude stops growing there and cannot overflow.
    constexpr uint64_t LIMIT = uint64_t{INT32_MAX} + 1;
    uint64_t magnitude = 0;
    uint32_t low_bits = 0;
    for (int d; (d = digitIn(*s, radix)) >= 0; ++s) {
        magnitude = std::min(magnitude * static_cast<uint64_t>(radix) + static_cast<uint64_t>(d), LIMIT);
        low_bits = low_bits * static_cast<uint32_t>(radix) + static_cast<uint32_t>(d);
    }

    TypedNumber n{};
    if (negative) {
        n.saturated = magnitude >= LIMIT ? INT32_MIN : -static_cast<int32_t>(magnitude);
        n.low_bits = 0u - low_bits;
    } else {
        n.saturated = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
        n.low_bits = low_bits;
    }
    return n;
}
