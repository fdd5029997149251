#include "tools/values_window.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/editor_state.h"
#include "model/record_edits.h"
#include "screen/file_report.h"
#include "screen/record_view.h"
#include "tui/keyboard.h"
#include "tui/message_box.h"
#include "tui/prompt_box.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

namespace {

// ---- Layout ---------------------------------------------------------------------
// The window spans the screen's width. Each row reads values of one width;
// its label (the width in bits) stands at the left, and the values in the
// order shown first and in the other order stand in two columns.

constexpr int WIN_LEFT = 0;
constexpr int WIN_RIGHT = SCREEN_COLS - 1;
constexpr const char* WIN_TITLE_FORMAT = "[ Values at file offset %" PRId64 " [x%" PRIX64 "] ]";
constexpr const char* KEY_HINT = " B: byte order   Enter: type a value   Esc: close ";

constexpr int HEADER_ROW = 1;
constexpr int LABEL_COL = 1;
constexpr int LABEL_WIDTH = 2;
constexpr int FIRST_ORDER_COL = 4;
constexpr int SECOND_ORDER_COL = 42;
constexpr int ORDER_WIDTH = 37;

// One value in a row: its prefix letter, where the value starts within the
// order's column, how wide its field is (never narrower than NOT_AVAILABLE,
// which a field shows whole), what it shows. A field that needs
// no byte order is drawn only in the first order's column.
struct ValueField {
    const char* prefix;
    int col;
    int width;
    ValueKind kind;
};

struct ValueRow {
    int row;
    const char* label;
    int bytes;
    ValueField fields[4];
    int field_count;
    bool ordered;  // false: the same in both orders, drawn once
};

constexpr ValueRow ROWS[] = {
    {2, " 8", 1,
     {{"u:", 2, 3, ValueKind::UNSIGNED}, {"s:", 8, 4, ValueKind::SIGNED}, {"x:", 15, 3, ValueKind::HEX},
      {"b:", 21, 8, ValueKind::BINARY}},
     4, false},
    {3, "16", 2,
     {{"u:", 2, 5, ValueKind::UNSIGNED}, {"s:", 10, 6, ValueKind::SIGNED}, {"x:", 19, 4, ValueKind::HEX}},
     3, true},
    {4, "32", 4,
     {{"u:", 2, 10, ValueKind::UNSIGNED}, {"s:", 15, 11, ValueKind::SIGNED}, {"x:", 29, 8, ValueKind::HEX}},
     3, true},
    {5, "64", 8, {{"u:", 2, 20, ValueKind::UNSIGNED}}, 1, true},
    {6, "64", 8, {{"s:", 2, 20, ValueKind::SIGNED}}, 1, true},
    {7, "64", 8, {{"x:", 2, 16, ValueKind::HEX}}, 1, true},
    {8, "32", 4, {{"f:", 2, 24, ValueKind::FLOAT}}, 1, true},
    {9, "64", 8, {{"f:", 2, 24, ValueKind::FLOAT}}, 1, true},
    {10, "32", 4, {{"t:", 2, 23, ValueKind::UNIX_TIME}}, 1, true},
};

// The UTF-8 character stands in the second column of the 8-bit row, where
// no other order is needed.
constexpr int UTF8_ROW = 2;
constexpr const char* UTF8_LABEL = "UTF-8:";
constexpr int UTF8_VALUE_COL = 7;
constexpr int UTF8_WIDTH = 24;

// The typed-value prompt, over the middle of the window.
constexpr int PROMPT_ROW_OFFSET = 4;  // from the window's top
constexpr int PROMPT_HEIGHT = 4;
constexpr int PROMPT_LEFT = 10;
constexpr int PROMPT_RIGHT = 69;
constexpr int PROMPT_INPUT_COL = 9;
constexpr int PROMPT_INPUT_MAX = 48;
constexpr const char* PROMPT_LABEL = "Value:";
constexpr const char* PROMPT_HELP = "e.g. u32 1234, s16 -2, u8 0x7F, f64 -1.5";

constexpr int MESSAGE_SECONDS = 3;

// ---- Drawing ----------------------------------------------------------------------

// A field's text cut or filled with blanks to its width, so that nothing of
// an earlier value stays on the screen.
std::string fitted(std::string text, int width) {
    text.resize(static_cast<size_t>(width), ' ');
    return text;
}

void fieldText(Window* W, int row, int col, int width, const std::string& text, Attr attr) {
    windText(W, row, col, width, fitted(text, width).c_str(), attr);
}

void drawField(Window* W, int row, int col, const ValueField& field, const std::string& text) {
    windText(W, row, col + field.col - static_cast<int>(std::strlen(field.prefix)), 0, field.prefix, colour(BOX));
    fieldText(W, row, col + field.col, field.width, text, colour(BOX_ENTRY));
}

void drawOrder(Window* W, const InspectedBytes& in, ByteOrder order, int col) {
    for (const ValueRow& row : ROWS) {
        if (!row.ordered && col != FIRST_ORDER_COL) continue;
        for (int f = 0; f < row.field_count; ++f) {
            const ValueField& field = row.fields[f];
            drawField(W, row.row, col, field, valueText(in, field.kind, row.bytes, order));
        }
    }
}

void drawInspector(Window* W, const InspectedBytes& in, ByteOrder first) {
    const Attr box = colour(BOX);
    const std::string first_name = std::string(byteOrderName(first)) + " (shown first)";
    fieldText(W, HEADER_ROW, FIRST_ORDER_COL, ORDER_WIDTH, first_name, box);
    fieldText(W, HEADER_ROW, SECOND_ORDER_COL, ORDER_WIDTH, byteOrderName(otherOrder(first)), box);
    for (const ValueRow& row : ROWS) windText(W, row.row, LABEL_COL, LABEL_WIDTH, row.label, box);
    drawOrder(W, in, first, FIRST_ORDER_COL);
    drawOrder(W, in, otherOrder(first), SECOND_ORDER_COL);
    windText(W, UTF8_ROW, SECOND_ORDER_COL, 0, UTF8_LABEL, box);
    const std::string utf8 = valueText(in, ValueKind::UTF8, 1, first);
    fieldText(W, UTF8_ROW, SECOND_ORDER_COL + UTF8_VALUE_COL, UTF8_WIDTH, utf8, colour(BOX_ENTRY));
    windText(W, INSPECTOR_ROWS - 1, CENTRE_COL, 0, KEY_HINT, box);
}

void refuse(const std::string& why) {
    warnSound();
    showMsg(MsgMode::TIMED, MESSAGE_SECONDS, "", why.c_str());
}

// A typed value goes over the bytes from the cursor on, as typing does: only
// bytes the file has, and only within the record on the screen; one undo
// takes the whole value back.
void writeAtCursor(const TypedValue& value) {
    if (!fileOpen() || refusedAsReadOnly()) return;
    if (cursorFilePos() + value.length > editor.file_length) {
        refuse("The value reaches past End-Of-File");
        return;
    }
    const int index = editor.cursor_row * GRID_COLUMNS + editor.cursor_col;
    if (index + value.length > RECORD_SIZE) {
        refuse("The value reaches past the end of the record");
        return;
    }
    changeRecordBytes(index, value.byte, value.length);
    drawRecord();
    hexHigh = true;
}

// Asks for a value in the order shown first; false when the user gave none
// or it was refused (which has been said).
bool askValue(int window_top, ByteOrder first, TypedValue* value) {
    const int top = window_top + PROMPT_ROW_OFFSET;
    std::string text;
    {
        PromptBox box(top, PROMPT_LEFT, top + PROMPT_HEIGHT - 1, PROMPT_RIGHT, "[ Type a value ]");
        box.label(1, 2, PROMPT_HELP);
        box.label(2, 2, PROMPT_LABEL);
        char input[PROMPT_INPUT_MAX + 1] = {};
        if (box.edit(input, 2, PROMPT_INPUT_COL, PROMPT_INPUT_MAX, CaseMode::AS_TYPED) != KEY_ENTER) return false;
        text = input;
    }
    *value = parseTypedValue(text, first);
    if (!value->ok) refuse(value->error);
    return value->ok;
}

}  // namespace

int inspectorTopRow(int cursor_screen_row) {
    // A value read from late in a grid line runs on into the next one, so
    // the window goes below the grid only when both lines stand above it;
    // else at the top of the screen, which then ends above the line. Below,
    // it leaves the last row to the title line, which a terminal of 24 rows
    // does not show, except on the one line where it would then cover the
    // next line.
    const int lines_read = 2;
    const int above_title = SCREEN_ROWS - 1 - INSPECTOR_ROWS;
    const int lowest = SCREEN_ROWS - INSPECTOR_ROWS;
    if (cursor_screen_row + lines_read <= above_title) return above_title;
    if (cursor_screen_row + lines_read <= lowest) return lowest;
    return 0;
}

InspectedBytes inspectedBytesAt(int64_t position) {
    InspectedBytes in{};
    if (!fileOpen() || position >= editor.file_length) return in;
    const int64_t left = editor.file_length - position;
    in.available = left < INSPECTED_BYTES ? static_cast<int>(left) : INSPECTED_BYTES;
    const int64_t in_record = position - editor.record_start;
    int n = 0;
    for (; n < in.available && in_record + n < RECORD_SIZE; ++n) in.byte[n] = editor.record[in_record + n];
    if (n < in.available) {
        const int64_t got = platReadAt(editor.file, position + n, in.byte + n, in.available - n);
        // Bytes the file would not give are not shown as values.
        in.available = got < 0 ? n : n + static_cast<int>(got);
    }
    return in;
}

void dataInspector(InspectorMove move) {
    ByteOrder first = ByteOrder::LITTLE;
    for (;;) {
        // The window opens afresh each turn: a move redraws the main screen
        // under it, and the cursor's line decides where it stands.
        const int top = inspectorTopRow(GRID_TOP_ROW + editor.cursor_row);
        KeyCode key;
        TypedValue typed{};
        bool have_value = false;
        {
            char title[64];
            std::snprintf(title, sizeof title, WIN_TITLE_FORMAT, cursorFilePos(),
                          static_cast<uint64_t>(cursorFilePos()));
            ScopedWindow W(top, WIN_LEFT, top + INSPECTOR_ROWS - 1, WIN_RIGHT, colour(BOX), BOX_DOUBLE, title);
            drawInspector(W, inspectedBytesAt(cursorFilePos()), first);
            key = waitKey();
            if (key == KEY_ENTER) have_value = askValue(top, first, &typed);
        }
        // Writing and moving draw on the main screen, so the window is closed first.
        if (key == KEY_ESC) return;
        if (have_value)
            writeAtCursor(typed);
        else if (keyChar(key) == 'b' || keyChar(key) == 'B')
            first = otherOrder(first);
        else if (key != KEY_ENTER)
            move(key);
    }
}
