/*
 * Opens a double-lined window for the lifetime of the box and runs the line editor inside it. Both
 * edit calls show the cursor and set cursor_shown_, the flag the destructor reads before the
 * window member closes.
 */
#include "tui/prompt_box.h"

#include "tui/cursor.h"
#include "tui/dialog_colours.h"
#include "tui/tui_state.h"
#include "tui/line_editor.h"
#include "tui/window_output.h"

PromptBox::PromptBox(int top, int left, int bottom, int right, const char* title)
    : window_(top, left, bottom, right, dialog_colours.box, BOX_DOUBLE, title) {}

// Members end after this body: the cursor is hidden before the box closes.
PromptBox::~PromptBox() {
    // A box that was only labelled did not turn the cursor on, so it leaves the cursor as it found
    // it.
    if (cursor_shown_) hideCursor();
}

void PromptBox::label(int row, int col, const char* text, int len) {
    windText(window_, row, col, len, text, dialog_colours.box);
}

KeyCode PromptBox::edit(char* text, int row, int col, int maxlen, CaseMode case_mode) {
    showCursor();
    cursor_shown_ = true;
    return windEdit(window_, text, row, col, maxlen, case_mode, dialog_colours.entry);
}

KeyCode PromptBox::editOn(char* text, int row, int col, int maxlen, CaseMode case_mode) {
    showCursor();
    cursor_shown_ = true;
    return windEditOn(window_, text, row, col, maxlen, case_mode, dialog_colours.entry);
}
