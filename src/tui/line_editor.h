// The one-line text entry field. Edits buf (maxlen + 1 bytes, NUL after the
// text) in place and returns the key that ended editing.
#pragma once

#include "platform/key_codes.h"
#include "tui/window.h"

// Case modes.
constexpr int CASE_UPPER = 1;
constexpr int CASE_LOWER = 2;
constexpr int CASE_CAPITALISED = 3;
constexpr int CASE_AS_TYPED = -1;

KeyCode editLine(char* buf, int row, int col, int maxlen, int mode, Attr attr);
KeyCode windEdit(Window* W, char* buf, int row, int col, int maxlen, int mode, Attr attr);
