/*
 * Defines the one editor_model behind the header's short names, and the calls that activate its
 * colours or reset it.
 */
#include "model/editor_state.h"

#include "tui/dialog_colours.h"
#include "tui/keyboard.h"
#include "tui/tui_state.h"

EditorModel editor_model;

const ColourSet DEFAULT_COLOURS = {{
    mkAttr(7, 0, 0, 0),             // Text Normal
    mkAttr(7, 0, ATTR_INTENSE, 0),  // Text HiLight
    mkAttr(0, 7, 0, 0),             // Text Edit
    mkAttr(7, 0, 0, 0),             // Cursor Edit
    mkAttr(0, 7, 0, 0),             // Cursor Non-Edit
    mkAttr(0, 7, 0, 0),             // Box
    mkAttr(7, 0, 0, 0),             // Box Entry
}};

void activateStoredColours() {
    colours = stored_colours;
    // dialog_colours is a separate copy and would keep the old colours without this.
    dialog_colours = {colours.role[BOX], colours.role[BOX_ENTRY]};
}

void warnSound() {
    if (!optionSet(OPT_QUIET)) beep();
}

void resetEditorState() {
    // Assigned in place, so the references into editor_model stay valid.
    editor_model = EditorModel{};
    resetTuiState();
}
