// The UI library's mutable state in one struct, so that a reader sees all of
// it together and resetTuiState puts all of it back by assigning a fresh one.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "tui/dialog_colours.h"
#include "tui/screen_cells.h"

struct Window;

struct TuiState {
    uint8_t* video = nullptr;          // the selected video memory, nullptr until chosen
    char fill_chars[SCREEN_COLS] = {};  // the fill row that clears the screen and window insides
    Attr fill_attr = 0;                // its attribute
    bool fill_ready = false;           // false until the fill row has been set up
    int saved_row = 0;                 // the one remembered cursor position ...
    int saved_col = 0;
    uint16_t saved_shape = 0;          // ... and the one remembered cursor shape
    uint32_t beeps = 0;                // calls of beep, for tests to count
    int16_t mouse = 0;                 // buttons of the mouse in use, 0 when none
    uint32_t next_mouse_time = 0;      // hundredths; no mouse read before this
    bool key_pasted = false;           // the key read last was pasted, not typed
    // The held message up now, nullptr when none (tui/message_box.h).
    Window* message_window = nullptr;
    // The colours of the library's own dialogs (tui/dialog_colours.h).
    DialogColours dialog_colours = DIALOG_COLOURS_INITIAL;
};

extern TuiState tui_state;

// The dialog colours by their short name.
inline DialogColours& dialog_colours = tui_state.dialog_colours;

// The library as at program start: no video memory chosen, blank fill row,
// no message window, the initial dialog colours, nothing remembered. (A
// window open at the time went with the screen it covered.)
void resetTuiState();
