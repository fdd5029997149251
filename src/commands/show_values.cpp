#include "commands/inspect_values.h"

#include "commands/editing.h"
#include "commands/navigation.h"
#include "model/editor_state.h"
#include "model/read_only.h"
#include "model/record_edits.h"
#include "screen/eof_warning.h"
#include "screen/file_report.h"
#include "screen/record_view.h"
#include "tools/data_inspector.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"

namespace {

constexpr int MESSAGE_SECONDS = 3;

struct Move {
    KeyCode key;
    void (*run)();
    bool leaves_record;  // the record view is drawn afresh after it
};

// The moves of the command loop that the inspector follows.
constexpr Move MOVES[] = {
    {KEY_UP, cursorUp, false},          {KEY_UP_GREY, cursorUp, false},
    {KEY_DOWN, cursorDown, false},      {KEY_DOWN_GREY, cursorDown, false},
    {KEY_LEFT, cursorLeft, false},      {KEY_LEFT_GREY, cursorLeft, false},
    {KEY_RIGHT, cursorRight, false},    {KEY_RIGHT_GREY, cursorRight, false},
    {KEY_HOME, cursorHome, false},      {KEY_END, cursorEnd, false},
    {KEY_PGUP, gotoPrev, true},         {KEY_PGDN, gotoNext, true},
    {KEY_CTRL_HOME, gotoFirst, true},   {KEY_CTRL_END, gotoLast, true},
};

bool runMove(KeyCode key) {
    for (const Move& move : MOVES) {
        if (move.key != key) continue;
        move.run();
        if (move.leaves_record) drawRecord();
        // Every move warns when it leaves the cursor past the end, as in the
        // command loop.
        warnIfBeyondEof();
        hexHigh = true;
        return true;
    }
    return false;
}

void refuse(const char* why) {
    warnSound();
    showMsg(MsgMode::TIMED, MESSAGE_SECONDS, "", why);
}

// A typed value goes over the bytes from the cursor on, as typing does: only
// bytes the file has, and only within the record on the screen.
bool writeValue(const uint8_t* bytes, int length) {
    if (!fileOpen() || refusedAsReadOnly()) return false;
    const int64_t position = cursorFilePos();
    if (position + length > editor.file_length) {
        refuse("The value reaches past End-Of-File");
        return false;
    }
    const int index = editor.cursor_row * GRID_COLUMNS + editor.cursor_col;
    if (index + length > RECORD_SIZE) {
        refuse("The value reaches past the end of the record");
        return false;
    }
    // One step, so that one undo takes the whole value back.
    changeRecordBytes(index, bytes, length);
    drawRecord();
    hexHigh = true;
    return true;
}

}  // namespace

void inspectValues() { dataInspector({runMove, writeValue}); }
