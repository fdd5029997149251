// Screen cells and colour attributes: characters and attributes written
// straight into the 80 x 25 text video memory, the fill row used to clear the
// screen and paint window interiors, and packed cells for saved images.
#pragma once

#include <cstdint>

using Attr = uint8_t;

constexpr uint8_t BLANK = 0x20;
constexpr Attr ATTR_NORMAL = 0x07;     // light grey on black
constexpr Attr ATTR_REVERSE = 0x70;    // black on light grey: title line, lists, dialogs
constexpr Attr ATTR_INTENSE = 0x08;

// Select the video memory that belongs to the current video mode. Called
// once, before anything is drawn.
void initScreen();

void putCell(int row, int col, uint8_t ch, Attr attr);
// Writes count cells moving right (runs continue on the next row) and
// returns count; a count of 0 or less writes nothing and returns 0.
int16_t repCell(int row, int col, int count, uint8_t ch, Attr attr);
void setAttr(int row, int col, int count, Attr attr);
// Writes exactly len bytes of str (len 0: up to its NUL), also bytes after
// the NUL when len is longer than the string.
void putText(int row, int col, int len, const char* str, Attr attr);
void clrScreen();
void setFill(uint8_t ch, Attr attr);
// The fill row: 80 fill characters (its attribute is the fill attribute).
const char* fillRow();

constexpr Attr mkAttr(int fg, int bg, int bits1, int bits2) {
    return static_cast<Attr>(fg | (bg << 4) | bits1 | bits2);
}

constexpr uint16_t packCell(uint8_t ch, Attr attr) {
    return static_cast<uint16_t>((ch << 8) | attr);
}
inline void unpackCell(uint16_t value, uint8_t* ch, Attr* attr) {
    *ch = static_cast<uint8_t>(value >> 8);
    *attr = static_cast<Attr>(value & 0xFF);
}

// Reads one cell (character, attribute) of the selected video memory.
uint8_t cellChar(int row, int col);
Attr cellAttr(int row, int col);
