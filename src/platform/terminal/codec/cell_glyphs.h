// What goes out to the terminal for each of the 256 cell codes, decided once
// from the locale's character set and the terminal's line-drawing set.
//
// In a UTF-8 locale every code is its code page 437 glyph. Otherwise the box,
// line and shade glyphs are drawn with the terminal's line-drawing set, every
// other glyph is the locale's own character where the locale has it, and a
// fixed ASCII stand-in where it has not; on a Linux console whose font is
// known, a glyph the font lacks is its stand-in as well. Outside UTF-8 no
// byte below 20h,
// 7Fh or 80h-9Fh is ever sent: a cell can never become a control character.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/codec/terminal_traits.h"

constexpr int CELL_CODES = 256;

struct CellGlyph {
    std::string bytes;          // what is sent for the code
    bool line_drawing = false;  // the bytes need the line-drawing set switched on
};

using GlyphTable = std::array<CellGlyph, CELL_CODES>;

// The locale's character set as the backend found it.
struct LocaleCharset {
    bool utf8 = true;
    // Outside UTF-8: for each code, the locale's single byte for the code's
    // glyph, or 0 when the locale has no such character.
    std::array<uint8_t, CELL_CODES> bytes{};
};

// What a Linux console's font can show: the characters its Unicode map
// gives a glyph, and whether it has 512 glyphs (the console then takes the
// attribute's intensity bit to pick among them, so bright colours are lost).
struct ConsoleFont {
    std::vector<char32_t> characters;  // sorted
    bool glyphs_512 = false;
    bool has(char32_t ch) const;
};

// The font as the console's map describes it: pairs of a character and the
// glyph position it is drawn with.
struct UnicodeToGlyph {
    uint16_t unicode;
    uint16_t glyph;
};
ConsoleFont consoleFontFrom(const std::vector<UnicodeToGlyph>& map);

// font: null when the terminal's font is not known (any terminal but the
// Linux console); else the glyphs it lacks are drawn as their stand-ins.
GlyphTable glyphTable(const LocaleCharset& charset, const LineDrawing& line_drawing,
                      const ConsoleFont* font = nullptr);

// What each byte from 80h up types in the locale's eight-bit set: the cell
// code whose glyph the byte's character is (the lowest such code), 0 for a
// byte whose character no code shows.
EightBitCodes eightBitInputCodes(const LocaleCharset& charset);
