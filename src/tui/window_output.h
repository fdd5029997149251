// Output relative to a window (row 0 and column 0 are its border; column 255
// centres) and scrolling of a window's inside.
#pragma once

#include "tui/window.h"

constexpr int CENTRE_COL = 255;
constexpr int FORMAT_BUFFER_SIZE = 128;

void windText(Window* W, int row, int col, int len, const char* str, Attr attr);
void windPrintf(Window* W, int row, int col, Attr attr, const char* fmt, ...)
    __attribute__((format(printf, 5, 6)));
void windAttr(Window* W, int row, int col, int count, Attr attr);
void windFill(Window* W, int from_row, uint8_t ch, Attr attr);
void windScrollUp(Window* W, int lines, Attr attr);
void windScrollDown(Window* W, int lines, Attr attr);
