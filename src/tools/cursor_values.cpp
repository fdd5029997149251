#include "tools/cursor_values.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- Reading ------------------------------------------------------------------

uint64_t unsignedValue(const InspectedBytes& in, int bytes, ByteOrder order) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        const int at = order == ByteOrder::LITTLE ? bytes - 1 - i : i;
        v = (v << 8) | in.byte[at];
    }
    return v;
}

int64_t signedValue(const InspectedBytes& in, int bytes, ByteOrder order) {
    const uint64_t v = unsignedValue(in, bytes, order);
    const int unused_bits = 64 - 8 * bytes;
    // Shift the sign bit to the top and back, which copies it down.
    return static_cast<int64_t>(v << unused_bits) >> unused_bits;
}

std::string hexText(uint64_t v, int bytes) {
    char text[2 * INSPECTED_BYTES + 1];
    std::snprintf(text, sizeof text, "%0*" PRIX64, 2 * bytes, v);
    return text;
}

// The shortest decimal text that reads back as the same value; NaN and the
// infinities by name.
template <typename Float> std::string floatText(Float f) {
    if (std::isnan(f)) return std::signbit(f) ? "-NaN" : "NaN";
    if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, f).ptr;
    return std::string(text, end);
}

std::string floatValueText(const InspectedBytes& in, int bytes, ByteOrder order) {
    const uint64_t bits = unsignedValue(in, bytes, order);
    if (bytes == 4) {
        const uint32_t bits32 = static_cast<uint32_t>(bits);
        float f;
        std::memcpy(&f, &bits32, sizeof f);
        return floatText(f);
    }
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return floatText(d);
}

std::string binaryText(uint8_t b) {
    std::string text;
    for (int bit = 7; bit >= 0; --bit) text += (b >> bit) & 1 ? '1' : '0';
    return text;
}

// The civil date of a day counted from 1970-01-01, in the proleptic
// Gregorian calendar: eras of 400 years start on 1 March, so that the leap
// day is the last day of the year counted.
struct CivilDate {
    int64_t year;
    int month;
    int day;
};

CivilDate civilDate(int64_t days) {
    constexpr int64_t DAYS_PER_ERA = 146097;
    days += 719468;  // from 0000-03-01
    const int64_t era = (days >= 0 ? days : days - DAYS_PER_ERA + 1) / DAYS_PER_ERA;
    const int64_t day_of_era = days - era * DAYS_PER_ERA;
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / (DAYS_PER_ERA - 1)) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t month_from_march = (5 * day_of_year + 2) / 153;
    const int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    const int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    const int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

std::string unixTimeText(int64_t seconds) {
    constexpr int64_t SECONDS_PER_DAY = 86400;
    int64_t days = seconds / SECONDS_PER_DAY;
    int64_t rest = seconds % SECONDS_PER_DAY;
    if (rest < 0) {
        rest += SECONDS_PER_DAY;
        --days;
    }
    const CivilDate date = civilDate(days);
    char text[48];
    std::snprintf(text, sizeof text, "%04" PRId64 "-%02d-%02d %02d:%02d:%02d UTC", date.year, date.month,
                  date.day, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

// Where a continuation byte may lie; the second byte after E0h, EDh, F0h
// and F4h lies in a narrower range, outside which the sequence would be an
// overlong form, a surrogate or a value past U+10FFFF.
struct SecondByteRange {
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
};

SecondByteRange secondByteRange(uint8_t lead) {
    switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {};
    }
}

// The code point of the UTF-8 sequence at the first byte, as "U+00E9", with
// the character itself when it is printable ASCII. Overlong forms, surrogates
// and values past U+10FFFF are not UTF-8.
std::string utf8Text(const InspectedBytes& in) {
    const uint8_t lead = in.byte[0];
    int length;
    uint32_t cp;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return "not UTF-8";
    }
    // The bytes the file has are judged first: a sequence that has already
    // gone wrong is not UTF-8 however the file ends.
    const int present = std::min(length, in.available);
    for (int i = 1; i < present; ++i) {
        const SecondByteRange range = i == 1 ? secondByteRange(lead) : SecondByteRange{};
        if (in.byte[i] < range.low || in.byte[i] > range.high) return "not UTF-8";
    }
    if (in.available < length) return NOT_AVAILABLE;
    for (int i = 1; i < length; ++i) cp = (cp << 6) | (in.byte[i] & 0x3F);
    constexpr uint32_t SHORTEST[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < SHORTEST[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return "not UTF-8";
    char text[32];
    if (cp >= 0x20 && cp < 0x7F)
        std::snprintf(text, sizeof text, "U+%04" PRIX32 " '%c'", cp, static_cast<char>(cp));
    else
        std::snprintf(text, sizeof text, "U+%04" PRIX32 " (%d byte%s)", cp, length, length == 1 ? "" : "s");
    return text;
}

// ---- Writing -------------------------------------------------------------------

struct TypeName {
    const char* name;
    char kind;  // 'u', 's' or 'f'
    int bytes;
};

constexpr TypeName TYPE_NAMES[] = {
    {"u8", 'u', 1},  {"s8", 's', 1},  {"u16", 'u', 2}, {"s16", 's', 2}, {"u32", 'u', 4},
    {"s32", 's', 4}, {"u64", 'u', 8}, {"s64", 's', 8}, {"f32", 'f', 4}, {"f64", 'f', 8},
};

const char* const USAGE = "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number";

TypedValue refused(std::string why) { return {false, {}, 0, std::move(why)}; }

TypedValue storedValue(uint64_t bits, int bytes, ByteOrder order) {
    TypedValue value{true, {}, bytes, ""};
    for (int i = 0; i < bytes; ++i) {
        const uint8_t b = static_cast<uint8_t>(bits >> (8 * i));
        value.byte[order == ByteOrder::LITTLE ? i : bytes - 1 - i] = b;
    }
    return value;
}

// Digits only, all of them: strtoull takes blanks and a sign that the type
// may not allow, so the text is checked first. A number past 64 bits gives
// too_big.
struct WholeNumber {
    bool negative;
    bool too_big;
    uint64_t magnitude;
};

bool wholeInteger(const std::string& number, bool allow_minus, WholeNumber* n) {
    size_t at = 0;
    n->negative = false;
    if (at < number.size() && (number[at] == '-' || number[at] == '+')) {
        n->negative = number[at] == '-';
        if (n->negative && !allow_minus) return false;
        ++at;
    }
    int base = 10;
    if (number.compare(at, 2, "0x") == 0 || number.compare(at, 2, "0X") == 0) {
        base = 16;
        at += 2;
    }
    if (at == number.size()) return false;
    for (size_t i = at; i < number.size(); ++i)
        if (base == 16 ? !std::isxdigit(static_cast<unsigned char>(number[i]))
                       : !std::isdigit(static_cast<unsigned char>(number[i])))
            return false;
    errno = 0;
    n->magnitude = std::strtoull(number.c_str() + at, nullptr, base);
    n->too_big = errno == ERANGE;
    return true;
}

TypedValue integerValue(const TypeName& type, const std::string& number, ByteOrder order) {
    WholeNumber n;
    const bool is_signed = type.kind == 's';
    const std::string out_of_range = number + " is out of range for " + type.name;
    if (!wholeInteger(number, is_signed, &n)) {
        if (!number.empty() && number[0] == '-' && !is_signed) return refused(out_of_range);
        return refused(USAGE);
    }
    if (n.too_big) return refused(out_of_range);
    const int bits = 8 * type.bytes;
    if (!is_signed) {
        const uint64_t max = bits == 64 ? UINT64_MAX : (uint64_t{1} << bits) - 1;
        if (n.magnitude > max) return refused(out_of_range);
        return storedValue(n.magnitude, type.bytes, order);
    }
    const uint64_t limit = uint64_t{1} << (bits - 1);  // |minimum|; the maximum is one less
    if (n.negative ? n.magnitude > limit : n.magnitude >= limit) return refused(out_of_range);
    const uint64_t twos = n.negative ? ~n.magnitude + 1 : n.magnitude;
    return storedValue(twos, type.bytes, order);
}

// Each width reads the text as its own type, so that the value is rounded
// once. Read as a double and then narrowed, the largest float's own text
// (3.4028235e+38) was refused as past the largest float, and a text close
// to halfway between two floats could land on the wrong one.
template <typename Float> Float readFloat(const char* text, char** end) {
    if constexpr (sizeof(Float) == sizeof(float))
        return std::strtof(text, end);
    else
        return std::strtod(text, end);
}

template <typename Float, typename Bits>
TypedValue floatValueOf(const TypeName& type, const std::string& number, ByteOrder order) {
    static_assert(sizeof(Float) == sizeof(Bits));
    char* end = nullptr;
    errno = 0;
    const Float f = readFloat<Float>(number.c_str(), &end);
    if (*end != '\0') return refused(USAGE);
    if (errno == ERANGE && std::isinf(f)) return refused(number + " is out of range for " + type.name);
    Bits bits;
    std::memcpy(&bits, &f, sizeof bits);
    return storedValue(bits, sizeof bits, order);
}

TypedValue floatValue(const TypeName& type, const std::string& number, ByteOrder order) {
    if (number.empty() || std::isspace(static_cast<unsigned char>(number[0]))) return refused(USAGE);
    return type.bytes == 8 ? floatValueOf<double, uint64_t>(type, number, order)
                           : floatValueOf<float, uint32_t>(type, number, order);
}

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const char* byteOrderName(ByteOrder order) {
    return order == ByteOrder::LITTLE ? "Little-endian" : "Big-endian";
}

std::string valueText(const InspectedBytes& in, ValueKind kind, int bytes, ByteOrder order) {
    if (in.available < bytes || in.available < 1) return NOT_AVAILABLE;
    switch (kind) {
    case ValueKind::UNSIGNED: return std::to_string(unsignedValue(in, bytes, order));
    case ValueKind::SIGNED: return std::to_string(signedValue(in, bytes, order));
    case ValueKind::HEX: return hexText(unsignedValue(in, bytes, order), bytes);
    case ValueKind::FLOAT: return floatValueText(in, bytes, order);
    case ValueKind::BINARY: return binaryText(in.byte[0]);
    case ValueKind::UNIX_TIME: return unixTimeText(signedValue(in, bytes, order));
    case ValueKind::UTF8: return utf8Text(in);
    }
    return NOT_AVAILABLE;
}

TypedValue parseTypedValue(const std::string& text, ByteOrder order) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return refused(USAGE);
    const size_t name_end = text.find(' ', start);
    if (name_end == std::string::npos) return refused(USAGE);
    const std::string name = lowerCase(text.substr(start, name_end - start));
    const size_t number_start = text.find_first_not_of(' ', name_end);
    if (number_start == std::string::npos) return refused(USAGE);
    const size_t number_end = text.find_last_not_of(' ');
    const std::string number = text.substr(number_start, number_end - number_start + 1);
    for (const TypeName& type : TYPE_NAMES) {
        if (name != type.name) continue;
        return type.kind == 'f' ? floatValue(type, number, order) : integerValue(type, number, order);
    }
    return refused(USAGE);
}
