// The one-line text entry field. Edits buf (maxlen + 1 bytes, NUL after the
// text) in place and returns the key that ended editing.
#pragma once

#include "platform/key_codes.h"
#include "tui/window.h"

// How the field changes the case of letters a to z and A to Z.
enum class CaseMode : int16_t {
    AS_TYPED = -1,
    UPPER = 1,
    LOWER = 2,
    CAPITALISED = 3,  // lower case with the first character in upper case
};

KeyCode editLine(char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr);
KeyCode windEdit(Window* W, char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr);

// Editing that goes on after the caller acted on the key that ended an
// edit (a prompt's Tab that changes one of its settings): the text stays,
// the cursor starts after it, and the first key edits as any later one.
KeyCode editLineOn(char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr);
KeyCode windEditOn(Window* W, char* buf, int row, int col, int maxlen, CaseMode mode, Attr attr);
