// The editor's mutable state, all of it in one struct (EditorModel): the one
// edited file and its current record, the cursor, the options, the two
// colour sets, the last search text and pattern, the tabs, the command
// loop's nibble flag, what the configuration file held and the record's undo
// history. The code reads and writes it by short names (editor, options,
// colours...), each a reference into the one editor_model; resetEditorState
// assigns a fresh EditorModel. (The UI library keeps its own in
// tui/tui_state.h.)
//
// Layer model (src/model/): the state, the record file, the configuration
// file, paths, typed numbers, the undo history. It sits on the UI library
// and the platform, opens no dialog (file access returns what happened, and
// the save rule that asks before a record is left is the screen's); the
// screen and everything above read and change it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/config_file.h"
#include "model/record_geometry.h"
#include "model/record_history.h"
#include "platform/platform.h"
#include "tui/screen_cells.h"

// Characters of a full path: as many as the system allows. The screen shows
// up to 40 of them as they are, and "..." with the last ones beyond that.
constexpr int FILE_NAME_MAX = PLAT_PATH_MAX;

// Room for the system's words on why a file access failed.
constexpr int REASON_SIZE = 80;

// Lengths, record numbers and offsets are 64-bit: files may be far larger
// than 2 GiB.
struct EditorState {
    char file_name[FILE_NAME_MAX + 1];  // full upper-case DOS path, "" when none
    // The name it was opened by, its case kept: on Linux two files may
    // differ only by case.
    char opened_name[FILE_NAME_MAX + 1];
    // The file as the system names it (links followed, each name's case as
    // on disk), or opened_name where the system cannot tell. The undo of
    // saves is kept by it: it follows the file however its name was spelled
    // (data.bin on the command line, DATA.BIN at the Open prompt), and
    // never crosses to another file whose name differs only by case.
    char history_name[FILE_NAME_MAX + 1];
    FILE* file;                          // nullptr when no file is open
    bool read_only;                      // file opened for reading only
    char read_only_why[REASON_SIZE];     // why it could not be opened for writing
    bool device;                         // a block device (disk, partition), not a file
    bool device_in_use;                  // read-only since a mount or a program holds it
    bool device_write_confirmed;         // the user allowed writes to this device
    bool first_record_written;           // a save gave the file, empty when opened, its first record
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
    bool partly_saved;                   // a save of it stopped part way
    RecordBuffer record_partly_saved;    // what that save was writing: the file may hold some of it
};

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


// The longest text typed at the Seek or Jump prompt, with its NUL, and the
// most bytes a Seek pattern holds.
constexpr int SEEK_TEXT_SIZE = 33;
constexpr int SEEK_PATTERN_SIZE = 33;

// The nine tabs: bookmarks, each a file offset and a label. An offset of 0
// marks a tab that is not set.
constexpr int TAB_COUNT = 9;
constexpr int TAB_LABEL_MAX = 8;
struct TabEntry {
    int64_t offset;
    char label[TAB_LABEL_MAX + 1];
};

// What Seek keeps for the run: whether text is found without regard to case
// (the Seek prompt's setting), and the search that F3 and Shift-F3 repeat,
// none until the first Seek of the run. A Jump changes seek_text, never the
// search to repeat.
struct LastSearch {
    bool any_case;
    bool made;
    char text[SEEK_TEXT_SIZE];  // as seek_text held it when searched
    bool text_any_case;         // any_case when it was searched
};

// The editor's mutable state, every piece of it, as it is at start.
struct EditorModel {
    EditorState editor = {};  // the one edited file, its current record and the cursor
    // The options as the checkboxes and radio buttons show them, kept in the
    // configuration file.
    OptionFlags options = OPTIONS_INITIAL;
    // stored_colours: the ones in the configuration file, edited by the
    // colour dialog. colours: the active ones every drawing uses. Both hold
    // 00h in every role until the configuration has been read.
    ColourSet stored_colours = {};
    ColourSet colours = {};
    // The text last typed at the Seek or Jump prompt, kept in the
    // configuration file: up to 32 characters and a NUL.
    char seek_text[SEEK_TEXT_SIZE] = {};
    // The bytes Seek looks for, built from seek_text, and how many there are.
    uint8_t seek_pattern[SEEK_PATTERN_SIZE] = {};
    uint16_t seek_length = 0;
    // Seek's any-case setting and the search F3 and Shift-F3 repeat.
    LastSearch last_search = {};
    TabEntry tabs[TAB_COUNT] = {};
    // True when the next hex digit typed goes into the high nibble of the
    // cursor byte; the command loop sets it back after most commands.
    bool hex_high = true;
    // The record in which typing in View last brought up the hint on how
    // to edit (0: none yet): the hint comes once per record at most.
    int64_t view_hint_record = 0;
    // Where the configuration file is: the path handed to platOpenFile (the
    // program's directory as the system spells it, the name in lower case,
    // so that a missing file is created as ravel.cfg), and config_path, its
    // upper-case form for messages.
    std::string config_open_path;
    char config_path[CONFIG_PATH_SIZE] = {};
    // The reserved bytes of the configuration file as read; they go back unchanged.
    uint8_t config_reserved[CONFIG_RESERVED] = {};
    // The current record's undo history and the images saves overwrote.
    RecordHistory record_history;
};

extern EditorModel editor_model;

// The names the code reads and writes the state by, each a part of
// editor_model.
inline EditorState& editor = editor_model.editor;
inline OptionFlags& options = editor_model.options;
inline ColourSet& stored_colours = editor_model.stored_colours;
inline ColourSet& colours = editor_model.colours;
inline char (&seek_text)[SEEK_TEXT_SIZE] = editor_model.seek_text;
inline uint8_t (&seek_pattern)[SEEK_PATTERN_SIZE] = editor_model.seek_pattern;
inline uint16_t& seek_length = editor_model.seek_length;
inline LastSearch& last_search = editor_model.last_search;
inline TabEntry (&tabTable)[TAB_COUNT] = editor_model.tabs;
inline bool& hexHigh = editor_model.hex_high;
inline int64_t& view_hint_record = editor_model.view_hint_record;
inline std::string& config_open_path = editor_model.config_open_path;
inline char (&config_path)[CONFIG_PATH_SIZE] = editor_model.config_path;
inline uint8_t (&config_reserved)[CONFIG_RESERVED] = editor_model.config_reserved;
inline RecordHistory& record_history = editor_model.record_history;

inline bool optionSet(OptionFlags bit) { return (options & bit) != 0; }

// The warning sound: a beep, unless Quiet is on.
void warnSound();
inline Attr colour(ColourRole r) { return colours.role[r]; }

// Copy the stored colours into the active ones.
void activateStoredColours();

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
