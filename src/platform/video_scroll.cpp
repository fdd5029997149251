/*
 * Scrolls a rectangle in place, copying two-byte cells (character, then attribute) row by row.
 */
#include "platform/video_scroll.h"

#include <cstring>

#include "platform/platform.h"

void scrollCells(uint8_t* video, int lines, int top, int left, int bottom, int right, uint8_t attr,
                 bool up) {
    int height = bottom - top + 1;
    if (height <= 0 || right < left) return;
    // With lines equal to the height no source row lies inside, so every row is blanked.
    if (lines <= 0 || lines > height) lines = height;
    auto cell = [video](int row, int col) { return video + (row * SCREEN_COLS + col) * 2; };
    for (int i = 0; i < height; ++i) {
        // Starts at the edge the text moves towards, so that a row is read before it is
        // overwritten.
        int row = up ? top + i : bottom - i;
        int from = up ? row + lines : row - lines;
        bool inside = up ? from <= bottom : from >= top;
        for (int col = left; col <= right; ++col) {
            if (inside) {
                std::memcpy(cell(row, col), cell(from, col), 2);
            } else {
                cell(row, col)[0] = ' ';
                cell(row, col)[1] = attr;
            }
        }
    }
}
