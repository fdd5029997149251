/*
 * Builds 16-bit key codes from a small table of the US layout, with the scan code in the high byte
 * and the character in the low. keyForChar gives the plain, shifted and Ctrl codes and altKeyFor
 * the Alt codes of letters and digits. altFormOf starts from a finished code and calls both to
 * tell a plain character key from the rest. Nothing is kept between calls.
 */
#include "platform/us_keyboard.h"

#include "platform/key_codes.h"

#include <cctype>
#include <cstring>

namespace {

struct KeyRow {
    uint8_t scan;
    char plain;
    char shifted;
};

// One entry per key that types a character, by scan code.
constexpr KeyRow KEYS[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'},
    {0x06, '5', '%'}, {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'},
    {0x0A, '9', '('}, {0x0B, '0', ')'}, {0x0C, '-', '_'}, {0x0D, '=', '+'},
    {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'}, {0x13, 'r', 'R'},
    {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'},
    {0x1E, 'a', 'A'}, {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'},
    {0x22, 'g', 'G'}, {0x23, 'h', 'H'}, {0x24, 'j', 'J'}, {0x25, 'k', 'K'},
    {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'}, {0x29, '`', '~'},
    {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'},
    {0x33, ',', '<'}, {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};

constexpr uint16_t code(uint8_t scan, uint8_t ch) {
    return static_cast<uint16_t>((scan << 8) | ch);
}

// 0 when no row types c. The rows cover 20h to 7Eh completely, so keyForChar finds a scan code for
// each character in that range.
uint8_t scanOf(uint8_t c) {
    for (const KeyRow& k : KEYS)
        if (k.plain == static_cast<char>(c) || k.shifted == static_cast<char>(c)) return k.scan;
    return 0;
}

}  // namespace

uint16_t keyForChar(uint8_t c) {
    // These come before the Ctrl range because 08h, 09h and 0Dh are also Ctrl-H, Ctrl-I and
    // Ctrl-M, and would otherwise get the scan codes of those letters.
    switch (c) {
    case 0x08: return code(0x0E, 0x08);  // Backspace
    case 0x09: return code(0x0F, 0x09);  // Tab
    case 0x0D: return code(0x1C, 0x0D);  // Enter
    case 0x1B: return code(0x01, 0x1B);  // Esc
    default: break;
    }
    // 01h leads to 'a', whose scan code is 1Eh, so Ctrl-A is 1E01h.
    if (c >= 0x01 && c <= 0x1A) return code(scanOf(static_cast<uint8_t>('a' + c - 1)), c);
    if (c >= 0x20 && c <= 0x7E) return code(scanOf(c), c);
    return 0;
}

uint16_t altKeyFor(uint8_t c) {
    // '1' gives 7800h and '9' gives 8000h; '0' comes after '9', at 8100h.
    if (c >= '1' && c <= '9') return code(static_cast<uint8_t>(0x78 + (c - '1')), 0);
    if (c == '0') return code(0x81, 0);
    if (std::isalpha(c)) return code(scanOf(static_cast<uint8_t>(std::tolower(c))), 0);
    return 0;
}

namespace {

struct AltPair {
    uint16_t key;
    uint16_t with_alt;
};

// Searched before the general rules of altFormOf. Both codes of an arrow key lead to one Alt code,
// and Space stays as it is. Minus and equals need their rows, or they would end as a bare scan
// code like other punctuation.
constexpr AltPair ALT_FORMS[] = {
    {KEY_BACKSPACE, KEY_ALT_BACKSPACE}, {KEY_ENTER, KEY_ALT_ENTER}, {KEY_TAB, KEY_ALT_TAB},
    {KEY_ESC, KEY_ALT_ESC},         {KEY_F11, KEY_ALT_F11},         {KEY_F12, KEY_ALT_F12},
    {KEY_HOME, KEY_ALT_HOME},       {KEY_END, KEY_ALT_END},         {KEY_PGUP, KEY_ALT_PGUP},
    {KEY_PGDN, KEY_ALT_PGDN},       {KEY_INS, KEY_ALT_INS},         {KEY_DEL, KEY_ALT_DEL},
    {KEY_UP, KEY_ALT_UP},           {KEY_UP_GREY, KEY_ALT_UP},      {KEY_DOWN, KEY_ALT_DOWN},
    {KEY_DOWN_GREY, KEY_ALT_DOWN},  {KEY_LEFT, KEY_ALT_LEFT},       {KEY_LEFT_GREY, KEY_ALT_LEFT},
    {KEY_RIGHT, KEY_ALT_RIGHT},     {KEY_RIGHT_GREY, KEY_ALT_RIGHT}, {KEY_SPACE, KEY_SPACE},
    {code(0x0C, '-'), KEY_ALT_MINUS}, {code(0x0D, '='), KEY_ALT_EQUALS},
};

}  // namespace

uint16_t altFormOf(uint16_t key) {
    for (const AltPair& pair : ALT_FORMS)
        if (pair.key == key) return pair.with_alt;
    for (int n = 1; n <= 10; ++n)
        if (key == keyF(n)) return keyAltF(n);
    const uint8_t c = keyChar(key);
    // Only a key that types its character as it is: a Ctrl letter shares
    // its scan code but not its character.
    if (c < 0x20 || c > 0x7E || keyForChar(c) != key) return key;
    if (uint16_t alt = altKeyFor(c)) return alt;
    // Punctuation and shifted digits: '[' is 1A5Bh and becomes 1A00h.
    return key & 0xFF00;
}
