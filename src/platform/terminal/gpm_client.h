// The connection to the Linux console's mouse server (gpm), for a program
// running on a virtual console: while it is open the server sends the
// mouse's presses, releases, drags and wheel here instead of selecting and
// pasting text. Connecting and closing are async-signal-safe, so that
// suspension and the ending signals can give the mouse back.
#pragma once

#include <vector>

#include "platform/terminal/codec/input_decoder.h"

namespace gpm {

// The virtual console the program runs on (1 for tty1), from its terminal's
// device; 0 when the terminal is no virtual console.
int virtualConsoleOf(int terminal_fd);

// Connects for virtual console vc; false when no server answers. Does
// nothing when connected already.
bool connect(int vc);
void disconnect();
bool connected();

// The socket to wait on while connected, else -1.
int fd();

// Reads what the server sent and appends the input it stands for. A
// server that went away closes the connection.
void read(std::vector<InputEvent>* out);

}  // namespace gpm
