#include "app/editor_state.h"

#include "tui/dialog_colours.h"

EditorState editor;
OptionFlags options = OPTIONS_INITIAL;

const ColourSet DEFAULT_COLOURS = {{
    mkAttr(7, 0, 0, 0),             // Text Normal
    mkAttr(7, 0, ATTR_INTENSE, 0),  // Text HiLight
    mkAttr(0, 7, 0, 0),             // Text Edit
    mkAttr(7, 0, 0, 0),             // Cursor Edit
    mkAttr(0, 7, 0, 0),             // Cursor Non-Edit
    mkAttr(0, 7, 0, 0),             // Box
    mkAttr(7, 0, 0, 0),             // Box Entry
}};

// Both sets hold 00h in every role until the configuration has been read.
ColourSet stored_colours;
ColourSet colours;

char seek_text[SEEK_TEXT_SIZE];

void activateStoredColours() {
    colours = stored_colours;
    dialog_colours = {colours.role[BOX], colours.role[BOX_ENTRY]};
}
