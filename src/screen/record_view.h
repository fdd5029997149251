// The live part of the main screen: the record in the hex and ASCII panes,
// the cursor byte, the status fields and the Changed mark.
#pragma once

#include <cstdint>

#include "tui/screen_cells.h"

// Screen columns of the 32 hex digits of one grid line, two per byte.
extern const int16_t hexColumn[32];

constexpr int GRID_TOP_ROW = 2;      // screen row of grid line 0
constexpr int HEX_PANE_COL = 5;      // first column of a line's hex text
constexpr int HEX_PANE_CELLS = 48;   // 16 digit pairs, 14 single and 1 double blank
constexpr int ASCII_PANE_COL = 56;   // screen column of byte 0 in the ASCII pane

// The byte of a grid line under a screen column, in either pane, or -1 for
// none (the blanks between hex bytes, the divider, anything outside the panes).
int byteAtColumn(int col);

uint8_t asciiGlyph(uint8_t b);
// The colour of a byte that differs from the record as read or last saved,
// in a pane or under the cursor drawn in plain: its other intensity, bright
// for a normal colour (bold on a terminal without colours), normal for a
// bright one, or where that would hide the text on its own background, the
// opposite colour.
Attr changedByteAttr(Attr plain);
void drawRecord();
void drawCursor();
void eraseCursor();
// Draws the four status fields and the Changed mark; changes nothing else.
void drawStatus();
