// A box that asks for a line of text: it opens in the dialog colours, the
// caller writes its labels, the text is edited in a field with the cursor
// shown, and when the box goes out of scope the cursor is hidden again and
// the box closes, putting back what was under it.
#pragma once

#include "platform/key_codes.h"
#include "tui/line_editor.h"
#include "tui/scoped_window.h"

class PromptBox {
public:
    PromptBox(int top, int left, int bottom, int right, const char* title = "");
    ~PromptBox();
    PromptBox(const PromptBox&) = delete;
    PromptBox& operator=(const PromptBox&) = delete;

    // A label in the box colour (column 255 centres it): len characters of
    // text, or all of it when len is 0.
    void label(int row, int col, const char* text, int len = 0);
    // Edits text (maxlen + 1 bytes) in the field at (row, col) in the entry
    // colour, with the cursor shown; the key that ended the edit. The cursor
    // stays shown until the box closes, so that whatever the caller does with
    // the answer inside the box's scope happens with the prompt still up.
    KeyCode edit(char* text, int row, int col, int maxlen, CaseMode case_mode);
    // Edits the field again after the caller acted on the key that ended the
    // last edit: the text stays as it is and the first key does not type
    // over it.
    KeyCode editOn(char* text, int row, int col, int maxlen, CaseMode case_mode);

    operator Window*() const { return window_; }

private:
    ScopedWindow window_;
    bool cursor_shown_ = false;
};
