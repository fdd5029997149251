/*
 * Turns positions relative to a window into screen positions and passes them to the cell functions
 * or the platform's scrolling. Text and attributes are not clipped to the window, while filling
 * and scrolling leave the border alone.
 */
#include "tui/window_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

void windText(Window* W, int row, int col, int len, const char* str, Attr attr) {
    if (len == 0) len = static_cast<int>(std::strlen(str));
    // Centred text starts one column left of where a title of the same
    // length would; the truncating division lets over-long text start left
    // of the window.
    if (col == CENTRE_COL) col = ((W->right - W->left) - len) / 2;
    // Centring 10 characters in a window on columns 20 to 60 gives col (40 - 10) / 2 = 15, screen
    // column 35.
    putText(W->top + row, W->left + col, len, str, attr);
}

void windPrintf(Window* W, int row, int col, Attr attr, const char* fmt, ...) {
    char buffer[FORMAT_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    // Longer output is cut to 127 characters and a NUL.
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    windText(W, row, col, 0, buffer, attr);
}

void windAttr(Window* W, int row, int col, int count, Attr attr) {
    setAttr(W->top + row, W->left + col, count, attr);
}

void windFill(Window* W, int from_row, uint8_t ch, Attr attr) {
    // Columns between the borders: left 10 and right 20 leave 9, columns 11 to 19.
    const int inside_width = W->right - W->left - 1;
    for (int row = W->top + from_row; row < W->bottom; ++row)
        repCell(row, W->left + 1, inside_width, ch, attr);
}

void windScrollUp(Window* W, int lines, Attr attr) {
    platScrollUp(lines, W->top + 1, W->left + 1, W->bottom - 1, W->right - 1, attr);
}

void windScrollDown(Window* W, int lines, Attr attr) {
    platScrollDown(lines, W->top + 1, W->left + 1, W->bottom - 1, W->right - 1, attr);
}
