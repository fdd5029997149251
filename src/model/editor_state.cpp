#include "model/editor_state.h"

#include <cstring>

#include "model/record_edits.h"
#include "tui/dialog_colours.h"
#include "tui/tui_state.h"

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
uint8_t seek_pattern[SEEK_PATTERN_SIZE];
uint16_t seek_length;

TabEntry tabTable[TAB_COUNT];

bool hexHigh = true;
int64_t view_hint_record = 0;

std::string config_open_path;
char config_path[CONFIG_PATH_SIZE];
uint8_t config_reserved[CONFIG_RESERVED];

void activateStoredColours() {
    colours = stored_colours;
    dialog_colours = {colours.role[BOX], colours.role[BOX_ENTRY]};
}

void resetEditorState() {
    editor = {};
    options = OPTIONS_INITIAL;
    stored_colours = {};
    colours = {};
    std::memset(seek_text, 0, sizeof seek_text);
    std::memset(seek_pattern, 0, sizeof seek_pattern);
    seek_length = 0;
    std::memset(tabTable, 0, sizeof tabTable);
    hexHigh = true;
    view_hint_record = 0;
    config_open_path.clear();
    std::memset(config_path, 0, sizeof config_path);
    std::memset(config_reserved, 0, sizeof config_reserved);
    record_history = RecordHistory();
    resetTuiState();
}
