// Code page 437 as Unicode: the glyph every cell code shows as, and back.
#pragma once

#include <cstdint>
#include <string>

// The Unicode character shown for a cell code. Every one of the 256 codes is
// a printable glyph: 00h shows as a blank, 01h-1Fh as the pictorial symbols,
// 7Fh as a house, FFh as a no-break space.
char32_t cp437Glyph(uint8_t code);

// The cell code whose glyph is this character, or -1 when none has it.
// The blank gives 20h (never 00h).
int cp437FromUnicode(char32_t ch);

// The printable ASCII character that stands in for a code's glyph where the
// terminal can show nothing closer.
char cp437StandIn(uint8_t code);

// The VT100 line-drawing letter ('l' for a top left corner...) that draws a
// box, line or shade glyph, or 0 for a code that is none of them.
char cp437LineLetter(uint8_t code);

// Appends ch encoded as UTF-8.
void appendUtf8(std::string* out, char32_t ch);
