#include "platform/terminal/codec/cp437.h"

namespace {

// Codes 00h-1Fh: the symbols the PC character set draws in place of control
// characters (00h is a blank).
constexpr char32_t LOW_GLYPHS[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr uint8_t HOUSE_CODE = 0x7F;
constexpr char32_t HOUSE_GLYPH = 0x2302;

// Codes 80h-FFh: accented letters, box drawing, shades and blocks, Greek
// letters and mathematical signs.
constexpr char32_t HIGH_GLYPHS[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Every code's ASCII stand-in, for terminals that can show neither its
// glyph nor a line-drawing character for it: the look of the glyph (a
// letter without its accent, '+' for a corner, '#' for a shade).
constexpr char STAND_INS[] =
    " ooov***.ooMFdd*><|!PS_|^v><L-^v"                             // 00h-1Fh
    " !\"#$%&'()*+,-./0123456789:;<=>?"                          // 20h-3Fh
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"                          // 40h-5Fh
    "`abcdefghijklmnopqrstuvwxyz{|}~^"                            // 60h-7Fh
    "CueaaaaceeeiiiAAEeEooouuyOUcLYPfaiounNao?--24!<>"            // 80h-AFh
    "###|++++++|+++++++++-++++++++=+++++++++++++#_||~"            // B0h-DFh
    "aBGpSsutFTOd8fen=+><()/~o..vn2# ";                           // E0h-FFh
static_assert(sizeof STAND_INS == 256 + 1, "one stand-in for every code");

// The VT100 line-drawing letter for the box and line glyphs and the shades
// (double lines drawn single), 0 for every other code.
struct LineLetter {
    uint8_t code;
    char letter;
};
constexpr LineLetter LINE_LETTERS[] = {
    {0xB0, 'a'}, {0xB1, 'a'}, {0xB2, 'a'}, {0xB3, 'x'}, {0xB4, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},
    {0xB7, 'k'}, {0xB8, 'k'}, {0xB9, 'u'}, {0xBA, 'x'}, {0xBB, 'k'}, {0xBC, 'j'}, {0xBD, 'j'},
    {0xBE, 'j'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xC1, 'v'}, {0xC2, 'w'}, {0xC3, 't'}, {0xC4, 'q'},
    {0xC5, 'n'}, {0xC6, 't'}, {0xC7, 't'}, {0xC8, 'm'}, {0xC9, 'l'}, {0xCA, 'v'}, {0xCB, 'w'},
    {0xCC, 't'}, {0xCD, 'q'}, {0xCE, 'n'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD1, 'w'}, {0xD2, 'w'},
    {0xD3, 'm'}, {0xD4, 'm'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xD7, 'n'}, {0xD8, 'n'}, {0xD9, 'j'},
    {0xDA, 'l'}, {0xDB, '0'},
};

}  // namespace

char cp437StandIn(uint8_t code) { return STAND_INS[code]; }

char cp437LineLetter(uint8_t code) {
    for (const LineLetter& l : LINE_LETTERS)
        if (l.code == code) return l.letter;
    return 0;
}

char32_t cp437Glyph(uint8_t code) {
    if (code < 0x20) return LOW_GLYPHS[code];
    if (code == HOUSE_CODE) return HOUSE_GLYPH;
    if (code >= 0x80) return HIGH_GLYPHS[code - 0x80];
    return code;
}

int cp437FromUnicode(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F) return static_cast<int>(ch);
    for (int code = 1; code < 256; ++code)
        if (cp437Glyph(static_cast<uint8_t>(code)) == ch) return code;
    return -1;
}

void appendUtf8(std::string* out, char32_t ch) {
    auto byte = [out](char32_t b) { out->push_back(static_cast<char>(b)); };
    if (ch < 0x80) {
        byte(ch);
    } else if (ch < 0x800) {
        byte(0xC0 | (ch >> 6));
        byte(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        byte(0xE0 | (ch >> 12));
        byte(0x80 | ((ch >> 6) & 0x3F));
        byte(0x80 | (ch & 0x3F));
    } else {
        byte(0xF0 | (ch >> 18));
        byte(0x80 | ((ch >> 12) & 0x3F));
        byte(0x80 | ((ch >> 6) & 0x3F));
        byte(0x80 | (ch & 0x3F));
    }
}
