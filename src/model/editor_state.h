// The editor's mutable state, all of it in one place: the one edited file and
// its current record, the cursor, the options, the two colour sets, the last
// search text and pattern, the tabs, the command loop's nibble flag and what
// the configuration file held. resetEditorState puts all of it back as at
// start. (The UI library keeps its own in tui/tui_state.h.)
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/config_file.h"
#include "platform/platform.h"
#include "tui/screen_cells.h"

constexpr int RECORD_SIZE = 256;
constexpr int GRID_LINES = 16;      // grid lines of a record
constexpr int GRID_COLUMNS = 16;    // bytes per grid line

// Characters of a full path: as many as the system allows. The screen shows
// up to 40 of them as they are, and "..." with the last ones beyond that.
constexpr int FILE_NAME_MAX = PLAT_PATH_MAX;

using RecordBuffer = uint8_t[RECORD_SIZE];

// Room for the system's words on why a file access failed.
constexpr int REASON_SIZE = 80;

// Lengths, record numbers and offsets are 64-bit: files may be far larger
// than 2 GiB.
struct EditorState {
    char file_name[FILE_NAME_MAX + 1];  // full upper-case DOS path, "" when none
    FILE* file;                          // nullptr when no file is open
    bool read_only;                      // file opened for reading only
    char read_only_why[REASON_SIZE];     // why it could not be opened for writing
    bool device;                         // a block device (disk, partition), not a file
    bool device_in_use;                  // read-only since a mount or a program holds it
    bool device_write_confirmed;         // the user allowed writes to this device
    int64_t file_length;                 // bytes in the file
    int64_t record_count;                // records, the last maybe partial; 1 for an empty file
    uint8_t last_size;                   // bytes of the last record (0 for a full one)
    int64_t record_no;                   // the current record, from 1; 0 before any
    int64_t record_start;                // file offset of its first byte
    int16_t cursor_row;                  // grid line of the cursor, 0 to 15
    int16_t cursor_col;                  // byte of that line, 0 to 15
    bool changed;                        // the record differs from what was read or saved
    bool record_unread;                  // its read failed: the zeros shown are not the file's
    RecordBuffer record;                 // the current record's bytes
    RecordBuffer record_as_read;         // the record as read or last saved: what the file held
};

// The one edited file, its current record and the cursor.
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

// The options as the checkboxes and radio buttons show them, kept in the
// configuration file.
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

// The text last typed at the Seek or Jump prompt, kept in the configuration
// file: up to 32 characters and a NUL.
constexpr int SEEK_TEXT_SIZE = 33;
extern char seek_text[SEEK_TEXT_SIZE];

// The bytes Seek looks for, built from seek_text, and how many there are.
constexpr int SEEK_PATTERN_SIZE = 33;
extern uint8_t seek_pattern[SEEK_PATTERN_SIZE];
extern uint16_t seek_length;

// The nine tabs: bookmarks, each a file offset and a label. An offset of 0
// marks a tab that is not set.
constexpr int TAB_COUNT = 9;
constexpr int TAB_LABEL_MAX = 8;
struct TabEntry {
    int64_t offset;
    char label[TAB_LABEL_MAX + 1];
};
extern TabEntry tabTable[TAB_COUNT];

// True when the next hex digit typed goes into the high nibble of the cursor
// byte; the command loop sets it back after most commands.
extern bool hexHigh;

// The record in which typing in View last brought up the hint on how to
// edit (0: none yet): the hint comes once per record at most.
extern int64_t view_hint_record;

// Where the configuration file is: the path handed to platOpenFile (the
// program's directory as the system spells it, the name in lower case, so
// that a missing file is created as ravel.cfg), and config_path, its
// upper-case form for messages.
extern std::string config_open_path;
extern char config_path[CONFIG_PATH_SIZE];
// The reserved bytes of the configuration file as read; they go back unchanged.
extern uint8_t config_reserved[CONFIG_RESERVED];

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
