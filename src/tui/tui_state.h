// The UI library's mutable state in one place, so that a reader sees all of
// it together and resetTuiState can put all of it back as it is at start.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "tui/screen_cells.h"

struct TuiState {
    uint8_t* video;                // the selected video memory, nullptr until chosen
    char fill_chars[SCREEN_COLS];  // the fill row that clears the screen and window insides
    Attr fill_attr;                // its attribute
    bool fill_ready;               // false until the fill row has been set up
    int saved_row;                 // the one remembered cursor position ...
    int saved_col;
    uint16_t saved_shape;          // ... and the one remembered cursor shape
    uint32_t beeps;                // calls of beep, for tests to count
    int16_t mouse;                 // buttons of the mouse in use, 0 when none
    uint32_t next_mouse_time;      // hundredths; no mouse read before this
    bool key_pasted;               // the key read last was pasted, not typed
};

extern TuiState tui_state;

// The library as at program start: no video memory chosen, blank fill row,
// no message window, the initial dialog colours, nothing remembered.
void resetTuiState();
