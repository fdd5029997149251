// The editor's main loop: poll keys and the mouse, dispatch commands.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

// 1 when the next hex digit goes into the high nibble of the cursor byte.
extern int16_t hexHigh;

// Hundredths of a second between two accepted mouse clicks.
constexpr uint32_t MOUSE_REPEAT_HUNDREDTHS = 20;

void commandLoop();

// The Alt key of the command word, checkbox or radio button at a text cell,
// or KEY_NONE when the cell is none of them.
KeyCode clickedCommand(int row, int col);
