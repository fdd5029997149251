// Pop-up windows: a framed rectangle of the screen in one of four box
// styles, with an optional title in its top border, that saves the cells it
// covers when shown and puts them back when hidden.
//
// Layer tui (src/tui/), the UI library: screen cells, windows, the message
// box and question, the line editor, keys, the mouse and the one wait
// (keyboard.h). It sits on the platform alone and knows nothing of the
// editor; everything above draws and reads input through it.
#pragma once

#include <cstdint>

#include "tui/screen_cells.h"

struct Window {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
    int16_t cells;      // cells covered, borders included
    uint16_t* img_ptr;  // packed cells under the window, saved when shown
    uint16_t* win_ptr;  // packed cells of the window itself
    int16_t style;      // box style 0 to 3
    int16_t attr;       // attribute of box, interior and title (low byte)
    bool shown;
    int16_t title_col;  // relative to left
    int16_t title_len;
    bool has_title;
    char* title;
};

// Box styles.
constexpr int BOX_SINGLE = 0;
constexpr int BOX_SINGLE_H_DOUBLE_V = 1;
constexpr int BOX_DOUBLE_H_SINGLE_V = 2;
constexpr int BOX_DOUBLE = 3;

Window* setWind(int top, int left, int bottom, int right);
void setTitle(Window* W, const char* title);
void showWind(Window* W);
void hideWind(Window* W);
void freeWind(Window* W);
Window* openWind(int top, int left, int bottom, int right, Attr attr, int style, const char* title);

// The end of the program when heap memory for a window runs out: clears the
// screen, shows the cursor at the top left, prints "Memory allocation Error: "
// and what failed on the standard output, and exits with status 0.
[[noreturn]] void memoryAllocError(const char* what);
