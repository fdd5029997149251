// The colours the library's own dialogs draw in: the box of a message or a
// yes/no question, and the field the answer is typed in. The library does not
// know the application's colour settings; the application sets these
// whenever its colours change.
#pragma once

#include "tui/screen_cells.h"

struct DialogColours {
    Attr box;    // frame, inside and text of the box
    Attr entry;  // the answer field of a question
};

// Black on light grey boxes with a light grey on black field until the
// application says otherwise.
constexpr DialogColours DIALOG_COLOURS_INITIAL = {ATTR_REVERSE, ATTR_NORMAL};

// The colours now in use are tui_state.dialog_colours (dialog_colours, in
// tui/tui_state.h).
