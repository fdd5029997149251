// The editor's global state: the one edited file and its current record,
// the cursor, the options, the two colour sets and the last search text.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/platform.h"
#include "tui/screen_cells.h"

constexpr int RECORD_SIZE = 256;
constexpr int GRID_LINES = 16;      // grid lines of a record
constexpr int GRID_COLUMNS = 16;    // bytes per grid line

// Characters of a full path: as many as the system allows. The screen shows
// up to 40 of them as they are, and "..." with the last ones beyond that.
constexpr int FILE_NAME_MAX = PLAT_PATH_MAX;

using RecordBuffer = uint8_t[RECORD_SIZE];

struct EditorState {
    char file_name[FILE_NAME_MAX + 1];  // full upper-case DOS path, "" when none
    FILE* file;                          // nullptr when no file is open
    bool read_only;                      // file opened for reading only
    // Lengths, record numbers and offsets are 64-bit: files may be far
    // larger than 2 GiB.
    int64_t file_length;
    int64_t record_count;
    uint8_t last_size;
    int64_t record_no;
    int64_t record_start;
    int16_t cursor_row;
    int16_t cursor_col;
    bool changed;                // the record differs from what was read or saved
    int16_t mouse;               // buttons of the mouse in use, 0 when none
    uint32_t next_mouse_time;    // hundredths; no mouse read before this
    RecordBuffer record;
};

extern EditorState editor;

// OptionFlags: the option bits.
using OptionFlags = uint16_t;
constexpr OptionFlags OPT_CONFIRM = 0x0001;
constexpr OptionFlags OPT_AUTOSAVE = 0x0002;
constexpr OptionFlags OPT_QUIET = 0x0004;
constexpr OptionFlags OPT_PRINTONLY = 0x0008;
constexpr OptionFlags OPT_VIEW = 0x0010;
constexpr OptionFlags OPT_HEX = 0x0020;
constexpr OptionFlags OPT_ASCII = 0x0040;
constexpr OptionFlags OPT_EDIT_BLOCK = OPT_VIEW | OPT_HEX | OPT_ASCII;
constexpr OptionFlags OPTIONS_INITIAL = OPT_CONFIRM | OPT_PRINTONLY | OPT_VIEW;  // 0019h

extern OptionFlags options;

inline bool optionSet(OptionFlags bit) { return (options & bit) != 0; }

// ColourSet: the seven colour roles.
constexpr int COLOUR_ROLES = 7;
enum ColourRole {
    TEXT_NORMAL = 0,
    TEXT_HILIGHT = 1,
    TEXT_EDIT = 2,
    CURSOR_EDIT = 3,
    CURSOR_NON_EDIT = 4,
    BOX = 5,
    BOX_ENTRY = 6,
};

struct ColourSet {
    Attr role[COLOUR_ROLES];
};

// The defaults, role by role.
extern const ColourSet DEFAULT_COLOURS;

// stored_colours: the ones in the configuration file, edited by the colour
// dialog. colours: the active ones every drawing uses.
extern ColourSet stored_colours;
extern ColourSet colours;

inline Attr colour(ColourRole r) { return colours.role[r]; }

// Copy the stored colours into the active ones.
void activateStoredColours();

constexpr int SEEK_TEXT_SIZE = 33;  // up to 32 characters and a NUL
extern char seek_text[SEEK_TEXT_SIZE];

// Every piece of the program's mutable state as it is at start, the UI
// library's included: for tests that run the program's functions in one
// process.
void resetEditorState();

// True while a file is open.
inline bool fileOpen() { return editor.file != nullptr; }

// The file position of the byte under the cursor.
inline int64_t cursorFilePos() {
    return editor.record_start + editor.cursor_row * GRID_COLUMNS + editor.cursor_col;
}
