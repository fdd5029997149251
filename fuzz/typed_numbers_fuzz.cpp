// The numbers the user types, against plain references: the reader behind
// Jump, the conversion window and Seek's hex bytes; the Jump field's forms;
// and the data inspector's values, whose every shown text (unsigned, signed,
// hex, float) must type back into the bytes it was read from, and whose
// Unix time must be the C library's own reading of the seconds.
//
// The first byte of an input chooses the check; the rest is its input.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "commands/jump_target.h"
#include "fuzz_check.h"
#include "model/typed_number.h"
#include "tools/cursor_values.h"

namespace {

// ---- The plain references ------------------------------------------------------

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int digitIn(char c, int radix) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d < radix ? d : -1;
}

// A magnitude that stops growing once it is past every limit compared with.
constexpr unsigned __int128 MAGNITUDE_CAP = static_cast<unsigned __int128>(1) << 70;

struct Digits {
    unsigned __int128 magnitude = 0;  // no more than MAGNITUDE_CAP
    uint32_t low_bits = 0;            // the exact value modulo 2^32
    size_t count = 0;
};

Digits digitsAt(const std::string& s, size_t at, int radix) {
    Digits d;
    for (; at < s.size() && digitIn(s[at], radix) >= 0; ++at, ++d.count) {
        const int v = digitIn(s[at], radix);
        d.magnitude = std::min(MAGNITUDE_CAP, d.magnitude * static_cast<unsigned>(radix) +
                                                  static_cast<unsigned>(v));
        d.low_bits = d.low_bits * static_cast<uint32_t>(radix) + static_cast<uint32_t>(v);
    }
    return d;
}

__int128 clampTo(__int128 v, __int128 low, __int128 high) { return std::max(low, std::min(high, v)); }

TypedNumber referenceNumber(const std::string& s, int radix, LeadingBlanks blanks) {
    size_t at = 0;
    if (blanks == LeadingBlanks::SKIPPED)
        while (at < s.size() && blank(s[at])) ++at;
    bool negative = false;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) negative = s[at++] == '-';
    if (radix == 16 && at + 2 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X') &&
        digitIn(s[at + 2], 16) >= 0)
        at += 2;
    const Digits d = digitsAt(s, at, radix);
    const __int128 value = negative ? -static_cast<__int128>(d.magnitude) : static_cast<__int128>(d.magnitude);
    TypedNumber n{};
    n.saturated = static_cast<int32_t>(clampTo(value, INT32_MIN, INT32_MAX));
    n.wide = static_cast<int64_t>(clampTo(value, INT64_MIN, INT64_MAX));
    n.low_bits = negative ? 0u - d.low_bits : d.low_bits;
    return n;
}

JumpTarget referenceJump(const std::string& s, int64_t cursor, int64_t length, int64_t records) {
    constexpr JumpTarget OUT{JumpTarget::Kind::OUT_OF_RANGE, 0};
    size_t at = 0;
    while (at < s.size() && blank(s[at])) ++at;
    int sign = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) sign = s[at++] == '+' ? 1 : -1;
    int radix = 0;
    if (at < s.size() && (s[at] == 'x' || s[at] == 'X')) {
        radix = 16;
        at += 1;
    } else if (at + 1 < s.size() && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X')) {
        radix = 16;
        at += 2;
    } else if (at < s.size() && s[at] == '@') {
        radix = 10;
        at += 1;
    }
    if (radix == 0) {
        const int64_t n = referenceNumber(s, 10, LeadingBlanks::SKIPPED).wide;
        if (n < 1 || n > records) return OUT;
        return {JumpTarget::Kind::RECORD, n};
    }
    const Digits d = digitsAt(s, at, radix);
    if (d.count == 0) return OUT;
    const __int128 offset = cursor * static_cast<__int128>(sign == 0 ? 0 : 1) +
                            (sign < 0 ? -1 : 1) * static_cast<__int128>(d.magnitude);
    if (offset < 0 || offset >= length) return OUT;
    return {JumpTarget::Kind::BYTE, static_cast<int64_t>(offset)};
}

// ---- The checks ------------------------------------------------------------------

void checkTypedNumber(FuzzedDataProvider* p) {
    const int radix = p->ConsumeIntegralInRange(2, 16);
    const auto blanks = p->ConsumeBool() ? LeadingBlanks::SKIPPED : LeadingBlanks::END_THE_NUMBER;
    const std::string text = p->ConsumeRemainingBytesAsString();
    const TypedNumber got = readTypedNumber(text.c_str(), radix, blanks);
    // The reader stops at the terminator, as the fields hold their text.
    const TypedNumber want = referenceNumber(text.substr(0, std::strlen(text.c_str())), radix, blanks);
    FUZZ_CHECK(got.saturated == want.saturated);
    FUZZ_CHECK(got.wide == want.wide);
    FUZZ_CHECK(got.low_bits == want.low_bits);
}

// File lengths up to the largest the editor opens (2^50 bytes).
constexpr int64_t MAX_FILE_LENGTH = int64_t{1} << 50;
constexpr int64_t RECORD_BYTES = 256;

void checkJump(FuzzedDataProvider* p) {
    const int64_t length = p->ConsumeIntegralInRange<int64_t>(0, MAX_FILE_LENGTH);
    const int64_t records = std::max<int64_t>(1, (length + RECORD_BYTES - 1) / RECORD_BYTES);
    const int64_t cursor = p->ConsumeIntegralInRange<int64_t>(0, std::max<int64_t>(0, length - 1));
    std::string text = p->ConsumeRemainingBytesAsString();
    text = text.substr(0, std::strlen(text.c_str()));
    const JumpTarget got = jumpTarget(text.c_str(), cursor, length, records);
    const JumpTarget want = referenceJump(text, cursor, length, records);
    FUZZ_CHECK(got.kind == want.kind);
    FUZZ_CHECK(got.value == want.value);
}

std::string typeName(char kind, int bytes) { return std::string(1, kind) + std::to_string(8 * bytes); }

// What a field shows, typed back as that type, gives the bytes it was read from.
void checkTypesBack(const InspectedBytes& in, const std::string& typed, int bytes, ByteOrder order) {
    const TypedValue v = parseTypedValue(typed, order);
    if (!v.ok) std::fprintf(stderr, "refused: \"%s\": %s\n", typed.c_str(), v.error.c_str());
    FUZZ_CHECK(v.ok);
    FUZZ_CHECK(v.length == bytes);
    FUZZ_CHECK(std::memcmp(v.byte, in.byte, static_cast<size_t>(bytes)) == 0);
}

constexpr int WIDTHS[] = {1, 2, 4, 8};

void checkInspectorRoundTrip(FuzzedDataProvider* p) {
    InspectedBytes in{};
    p->ConsumeData(in.byte, sizeof in.byte);
    in.available = INSPECTED_BYTES;
    const ByteOrder order = p->ConsumeBool() ? ByteOrder::BIG : ByteOrder::LITTLE;
    for (int bytes : WIDTHS) {
        checkTypesBack(in, typeName('u', bytes) + " " + valueText(in, ValueKind::UNSIGNED, bytes, order),
                       bytes, order);
        checkTypesBack(in, typeName('s', bytes) + " " + valueText(in, ValueKind::SIGNED, bytes, order),
                       bytes, order);
        checkTypesBack(in, typeName('u', bytes) + " 0x" + valueText(in, ValueKind::HEX, bytes, order),
                       bytes, order);
    }
    for (int bytes : {4, 8}) {
        const std::string shown = valueText(in, ValueKind::FLOAT, bytes, order);
        // A NaN's payload has no text; every other float has.
        if (shown.find("NaN") == std::string::npos)
            checkTypesBack(in, typeName('f', bytes) + " " + shown, bytes, order);
    }
}

// The seconds as the C library reads them, for a year it can hold.
void checkUnixTime(FuzzedDataProvider* p) {
    InspectedBytes in{};
    p->ConsumeData(in.byte, sizeof in.byte);
    in.available = INSPECTED_BYTES;
    const ByteOrder order = p->ConsumeBool() ? ByteOrder::BIG : ByteOrder::LITTLE;
    for (int bytes : {4, 8}) {
        uint64_t bits = 0;
        for (int i = 0; i < bytes; ++i) {
            const uint8_t b = in.byte[order == ByteOrder::LITTLE ? bytes - 1 - i : i];
            bits = bits << 8 | b;
        }
        const int unused = 64 - 8 * bytes;
        const auto seconds = static_cast<time_t>(static_cast<int64_t>(bits << unused) >> unused);
        struct tm utc;
        if (!gmtime_r(&seconds, &utc)) continue;  // past the years a struct tm holds
        char want[64];
        std::snprintf(want, sizeof want, "%04lld-%02d-%02d %02d:%02d:%02d UTC",
                      static_cast<long long>(utc.tm_year) + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                      utc.tm_min, utc.tm_sec);
        FUZZ_CHECK(valueText(in, ValueKind::UNIX_TIME, bytes, order) == want);
    }
}

// Any text at all: refused with a reason, or the bytes of a value of the type.
void checkAnyTypedText(FuzzedDataProvider* p) {
    const ByteOrder order = p->ConsumeBool() ? ByteOrder::BIG : ByteOrder::LITTLE;
    const std::string text = p->ConsumeRemainingBytesAsString();
    const TypedValue v = parseTypedValue(text, order);
    if (!v.ok) {
        FUZZ_CHECK(!v.error.empty());
        return;
    }
    FUZZ_CHECK(v.length == 1 || v.length == 2 || v.length == 4 || v.length == 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    switch (provider.ConsumeIntegralInRange(0, 4)) {
    case 0: checkTypedNumber(&provider); break;
    case 1: checkJump(&provider); break;
    case 2: checkInspectorRoundTrip(&provider); break;
    case 3: checkUnixTime(&provider); break;
    default: checkAnyTypedText(&provider); break;
    }
    return 0;
}
