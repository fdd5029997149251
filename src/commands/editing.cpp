#include "commands/editing.h"

#include "commands/command_loop.h"
#include "model/editor_state.h"
#include "model/read_only.h"
#include "model/record_edits.h"
#include "screen/file_report.h"
#include "screen/record_view.h"
#include "tui/ascii_text.h"
#include "tui/keyboard.h"

namespace {

constexpr int LAST_LINE = GRID_LINES - 1;
constexpr int LAST_COLUMN = GRID_COLUMNS - 1;

// Every movement takes the highlight off the old byte, moves, puts it on the
// new byte and redraws the status fields. (The command loop warns when the
// cursor lands beyond the end of the file.)
template <typename Move> void moveCursor(Move move) {
    eraseCursor();
    move(editor.cursor_row, editor.cursor_col);
    drawCursor();
    drawStatus();
}

// Step one place along a (major, minor) pair of grid coordinates: minor runs
// fastest and carries into major; both wrap around the square grid, so
// rows and columns can swap roles.
static_assert(GRID_LINES == GRID_COLUMNS, "the grid is square");
constexpr int LAST_INDEX = GRID_LINES - 1;

void stepForward(int16_t& major, int16_t& minor) {
    if (++minor > LAST_INDEX) {
        minor = 0;
        if (++major > LAST_INDEX) major = 0;
    }
}
void stepBack(int16_t& major, int16_t& minor) {
    if (--minor < 0) {
        minor = LAST_INDEX;
        if (--major < 0) major = LAST_INDEX;
    }
}

// After a typed byte: on to the next byte, but never past the last byte of
// the record, where the cursor stays and the user is warned.
void advanceAfterTyping() {
    if (editor.cursor_col < LAST_COLUMN) {
        ++editor.cursor_col;
    } else if (editor.cursor_row < LAST_LINE) {
        editor.cursor_col = 0;
        ++editor.cursor_row;
    } else {
        warnSound();
    }
}

// After every typed byte the status fields follow: the Changed mark, and
// the offset and value of the byte now under the cursor.
void markChanged() {
    editor.changed = true;
    drawStatus();
}

int cursorIndex() { return editor.cursor_row * GRID_COLUMNS + editor.cursor_col; }

bool typeAscii(uint8_t c) {
    if (!isPrintableAscii(c) || refusedAsReadOnly()) return false;
    changeRecordBytes(cursorIndex(), &c, 1);
    eraseCursor();
    advanceAfterTyping();
    drawCursor();
    markChanged();
    return true;
}

bool typeHex(uint8_t c) {
    int value = hexDigitValue(static_cast<char>(c));
    if (value < 0 || refusedAsReadOnly()) return false;
    const uint8_t b = editor.record[cursorIndex()];
    const uint8_t typed = hexHigh ? static_cast<uint8_t>((value << 4) | (b & 0x0F))
                                  : static_cast<uint8_t>((b & 0xF0) | value);
    // Both digits of a byte are one step: undo takes the whole byte back.
    const StepMerge step = hexHigh ? StepMerge::NEW_STEP : StepMerge::WITH_LAST;
    changeRecordBytes(cursorIndex(), &typed, 1, step);
    eraseCursor();
    if (!hexHigh) advanceAfterTyping();
    drawCursor();
    markChanged();
    hexHigh = !hexHigh;
    return true;
}

}  // namespace

void cursorRight() { moveCursor([](int16_t& row, int16_t& col) { stepForward(row, col); }); }
void cursorLeft() { moveCursor([](int16_t& row, int16_t& col) { stepBack(row, col); }); }
void cursorDown() { moveCursor([](int16_t& row, int16_t& col) { stepForward(col, row); }); }
void cursorUp() { moveCursor([](int16_t& row, int16_t& col) { stepBack(col, row); }); }

void cursorHome() {
    moveCursor([](int16_t& row, int16_t& col) {
        if (col == 0)
            row = 0;
        else
            col = 0;
    });
}

void cursorEnd() {
    moveCursor([](int16_t& row, int16_t& col) {
        if (col == LAST_COLUMN)
            row = LAST_LINE;
        else
            col = LAST_COLUMN;
    });
}

void placeCursor(int row, int col) {
    moveCursor([row, col](int16_t& cursor_row, int16_t& cursor_col) {
        cursor_row = static_cast<int16_t>(row);
        cursor_col = static_cast<int16_t>(col);
    });
}

bool typeKey(KeyCode key) {
    // Only bytes that exist in an open file can be typed over; the zeros
    // that fill out a partial last record, or the record of an empty file,
    // stay as they are.
    if (!fileOpen() || cursorFilePos() >= editor.file_length) return false;
    uint8_t c = keyChar(key);
    if (optionSet(OPT_ASCII)) return typeAscii(c);
    if (optionSet(OPT_HEX)) return typeHex(c);
    return false;
}
