// The editor's main loop: poll keys and the mouse, dispatch commands.
//
// Layer commands (src/commands/): the loop reads keys and clicks through
// the UI library and runs the command of each from one table (COMMANDS in
// command_loop.cpp: a new key is one row there). The commands use the
// features, the screen and the model; only the program sits above.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

void commandLoop();

// Runs the command of key from COMMANDS as the loop does, with the redraw,
// the warning past the end of the file and the nibble reset that follow it;
// false when key has no command there.
bool runCommandOfKey(KeyCode key);
