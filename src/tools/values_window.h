// The data inspector: a window that shows the values starting at the cursor's
// byte (integers, floats, the byte in binary, UTF-8, a Unix time) in both
// byte orders, follows the cursor while it is open, and writes a typed value
// into the record.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "tools/cursor_values.h"

// Runs the cursor or record movement of key, if it has one, and redraws what
// it changed: the command that opens the inspector gives it, so that moving
// goes through the same code as in the command loop.
using InspectorMove = void (*)(KeyCode key);

// The bytes from a file position on: the record's own (unsaved changes
// included) while the position lies in it, the file's after it, none past
// the end of the file.
InspectedBytes inspectedBytesAt(int64_t position);

// The Alt-D command: shows the values until Esc.
void dataInspector(InspectorMove move);

// Screen rows the window takes: it sits below the grid line being read (and
// the line after it, where a long value runs on) when they are in the upper
// part of the grid, above the title line where it can, above them otherwise.
constexpr int INSPECTOR_ROWS = 12;
int inspectorTopRow(int cursor_screen_row);
