// Character rules shared by the editor's texts: case changes touch only the
// letters a to z and A to Z (never code page 437's accented letters), and
// hex digits in either case.
#pragma once

#include <cstdint>
#include <string>

inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline void upperAsciiInPlace(char* text) {
    for (; *text; ++text) *text = upperAscii(*text);
}

inline std::string upperAscii(std::string text) {
    for (char& c : text) c = upperAscii(c);
    return text;
}

// Printable ASCII, what a key types: the blank to the tilde, 20h to 7Eh.
constexpr uint8_t FIRST_PRINTABLE = 0x20;
constexpr uint8_t LAST_PRINTABLE = 0x7E;
constexpr bool isPrintableAscii(uint8_t c) { return c >= FIRST_PRINTABLE && c <= LAST_PRINTABLE; }

// White space as the C locale counts it: blank, tab, line feed, vertical
// tab, form feed and carriage return.
inline bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The upper-case hex digit of a value from 0 to 15.
constexpr char hexDigitChar(int value) { return "0123456789ABCDEF"[value]; }

// 0 to 15 for a hex digit, -1 for any other character.
inline int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The value of a digit in a radix from 2 to 16, -1 for any other character.
inline int digitValueIn(char c, int radix) {
    const int value = hexDigitValue(c);
    return value < radix ? value : -1;
}

// text with every byte outside printable ASCII (20h to 7Eh) written as
// \xNN, for messages on the standard streams: nothing in a name can drive
// the terminal that shows them.
inline std::string escapedForTerminal(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (isPrintableAscii(c)) {
            out += ch;
        } else {
            out += "\\x";
            out += hexDigitChar(c >> 4);
            out += hexDigitChar(c & 0x0F);
        }
    }
    return out;
}
