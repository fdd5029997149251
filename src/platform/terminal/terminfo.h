// The terminal's terminfo entry, read through ncurses' terminfo library.
// Nothing outside this file sees the library or its header.
#pragma once

#include <optional>

#include "platform/terminal/codec/terminal_traits.h"

// What the entry for term says, or nothing when term is null or empty or
// the terminfo database has no entry for it. fd is the terminal.
std::optional<TerminalCapabilities> readTerminfo(const char* term, int fd);
