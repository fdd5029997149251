#include "commands/jump_target.h"

#include "model/typed_number.h"
#include "tui/ascii_text.h"

namespace {

constexpr char HEX_MARK = 'X';
constexpr char DECIMAL_MARK = '@';
constexpr int HEX = 16, DECIMAL = 10;
// Larger than any file, and small enough that adding the cursor's offset to
// it cannot overflow.
constexpr int64_t OFFSET_LIMIT = int64_t{1} << 62;

constexpr JumpTarget OUT_OF_RANGE{JumpTarget::Kind::OUT_OF_RANGE, 0};

enum class From { START, CURSOR_FORWARD, CURSOR_BACK };

struct OffsetForm {
    From from;
    int radix;  // 0 when the text is not an offset
    const char* digits;
};

// The sign, the marker of the base and where the digits start; radix 0 for
// a text without a marker, which is a record number.
OffsetForm offsetForm(const char* s) {
    while (isAsciiBlank(*s)) ++s;
    From from = From::START;
    if (*s == '+' || *s == '-') from = *s++ == '+' ? From::CURSOR_FORWARD : From::CURSOR_BACK;
    const char c = upperAscii(s[0]);
    if (c == HEX_MARK) return {from, HEX, s + 1};
    if (c == '0' && upperAscii(s[1]) == HEX_MARK) return {from, HEX, s + 2};
    if (c == DECIMAL_MARK) return {from, DECIMAL, s + 1};
    return {from, 0, s};
}

// The digits' value, no more than OFFSET_LIMIT; -1 when there are none.
int64_t offsetValue(const char* s, int radix) {
    if (digitValueIn(*s, radix) < 0) return -1;
    int64_t value = 0;
    for (int d; (d = digitValueIn(*s, radix)) >= 0; ++s)
        value = value > (OFFSET_LIMIT - d) / radix ? OFFSET_LIMIT : value * radix + d;
    return value;
}

}  // namespace

JumpTarget jumpTarget(const char* text, int64_t cursor, int64_t file_length, int64_t record_count) {
    const OffsetForm form = offsetForm(text);
    if (form.radix == 0) {
        const int64_t n = readTypedNumber(text, DECIMAL, LeadingBlanks::SKIPPED).wide;
        if (n < 1 || n > record_count) return OUT_OF_RANGE;
        return {JumpTarget::Kind::RECORD, n};
    }
    const int64_t value = offsetValue(form.digits, form.radix);
    if (value < 0) return OUT_OF_RANGE;
    int64_t offset = value;
    if (form.from == From::CURSOR_FORWARD) offset = cursor + value;
    if (form.from == From::CURSOR_BACK) offset = cursor - value;
    if (offset < 0 || offset >= file_length) return OUT_OF_RANGE;
    return {JumpTarget::Kind::BYTE, offset};
}
