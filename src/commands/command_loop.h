// The editor's main loop: poll keys and the mouse, dispatch commands.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

void commandLoop();

// The Alt key of the command word, checkbox or radio button at a text cell,
// or KEY_NONE when the cell is none of them.
KeyCode clickedCommand(int row, int col);
