#include "screen/record_view.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "model/editor_state.h"
#include "model/read_only.h"
#include "model/record_edits.h"
#include "tui/ascii_text.h"
#include "tui/fitted_name.h"
#include "tui/screen_cells.h"

const int16_t hexColumn[32] = {5,  6,  8,  9,  11, 12, 14, 15, 17, 18, 20, 21, 23, 24, 26, 27,
                               30, 31, 33, 34, 36, 37, 39, 40, 42, 43, 45, 46, 48, 49, 51, 52};

namespace {

constexpr int FILE_FIELD_ROW = 19;
constexpr int RECORD_FIELD_ROW = 20;
constexpr int OFFSET_FIELD_ROW = 21;
constexpr int POSITION_FIELD_ROW = 22;
constexpr int FIELD_COL = 11;
constexpr int FILE_FIELD_CELLS = 41;
// The Record and Position fields reach up to the options at column 53.
constexpr int NUMBER_FIELD_CELLS = 42;
constexpr int CHANGED_MARK_ROW = 22;
constexpr int CHANGED_MARK_COL = 68;
constexpr int CHANGED_MARK_CELLS = 11;
constexpr const char* CHANGED_MARK = "[*] Changed";


constexpr uint8_t ZERO_BYTE_GLYPH = '.';

// The pane colours: the pane of the current edit block uses the edit colours.
Attr hexPaneAttr() { return optionSet(OPT_HEX) ? colour(TEXT_EDIT) : colour(TEXT_NORMAL); }
Attr asciiPaneAttr() { return optionSet(OPT_ASCII) ? colour(TEXT_EDIT) : colour(TEXT_NORMAL); }
Attr hexCursorAttr() {
    return optionSet(OPT_HEX) ? colour(CURSOR_EDIT) : colour(CURSOR_NON_EDIT);
}
Attr asciiCursorAttr() {
    return optionSet(OPT_ASCII) ? colour(CURSOR_EDIT) : colour(CURSOR_NON_EDIT);
}

int cursorIndex() { return editor.cursor_row * GRID_COLUMNS + editor.cursor_col; }

Attr shownAttr(Attr attr, int index) { return byteChanged(index) ? changedByteAttr(attr) : attr; }

// The cursor byte's two digits and its glyph, in the given colours.
void drawCursorByte(Attr hex_attr, Attr ascii_attr) {
    hex_attr = shownAttr(hex_attr, cursorIndex());
    ascii_attr = shownAttr(ascii_attr, cursorIndex());
    uint8_t b = editor.record[cursorIndex()];
    int row = GRID_TOP_ROW + editor.cursor_row;
    int col = hexColumn[2 * editor.cursor_col];
    putCell(row, col, static_cast<uint8_t>(hexDigitChar(b >> 4)), hex_attr);
    putCell(row, col + 1, static_cast<uint8_t>(hexDigitChar(b & 0x0F)), hex_attr);
    putCell(row, ASCII_PANE_COL + editor.cursor_col, asciiGlyph(b), ascii_attr);
}

void drawLine(int r) {
    const uint8_t* bytes = editor.record + r * GRID_COLUMNS;
    char hex[HEX_PANE_CELLS];
    for (int i = 0; i < HEX_PANE_CELLS; ++i) hex[i] = ' ';
    for (int k = 0; k < GRID_COLUMNS; ++k) {
        hex[hexColumn[2 * k] - HEX_PANE_COL] = hexDigitChar(bytes[k] >> 4);
        hex[hexColumn[2 * k + 1] - HEX_PANE_COL] = hexDigitChar(bytes[k] & 0x0F);
    }
    int row = GRID_TOP_ROW + r;
    putText(row, HEX_PANE_COL, HEX_PANE_CELLS, hex, hexPaneAttr());
    for (int k = 0; k < GRID_COLUMNS; ++k) {
        const int index = r * GRID_COLUMNS + k;
        if (byteChanged(index)) setAttr(row, hexColumn[2 * k], 2, shownAttr(hexPaneAttr(), index));
        putCell(row, ASCII_PANE_COL + k, asciiGlyph(bytes[k]), shownAttr(asciiPaneAttr(), index));
    }
}

// A Record or Position field: the numbers with their three trailing blanks,
// then blanks up to the options. The new value may be many digits shorter
// than the one it replaces (the first record after the last of a big file, a
// small file opened after a big one), and no digit of the old value may be
// left to read as part of the new one.
void putNumberField(int row, const char* numbers) {
    char field[64];
    std::snprintf(field, sizeof field, "%-*s", NUMBER_FIELD_CELLS, numbers);
    putText(row, FIELD_COL, NUMBER_FIELD_CELLS, field, colour(TEXT_NORMAL));
}

// The File field: the name in upper case, cut to the field when longer, and
// the mark of a device or a read-only file after it.
std::string shownFileName() {
    const std::string name = upperAscii(std::string(editor.file_name));
    const std::string mark = fileFieldMark();
    return fittedName(name, FILE_FIELD_CELLS - mark.size()) + mark;
}

}  // namespace

int byteAtColumn(int col) {
    if (col >= ASCII_PANE_COL && col < ASCII_PANE_COL + GRID_COLUMNS) return col - ASCII_PANE_COL;
    for (int i = 0; i < 2 * GRID_COLUMNS; ++i)
        if (hexColumn[i] == col) return i / 2;
    return -1;
}

Attr changedByteAttr(Attr plain) {
    constexpr Attr FOREGROUND = 0x0F;
    constexpr Attr PLAIN_COLOUR = 0x07;
    constexpr int BACKGROUND_SHIFT = 4;
    const Attr background = (plain >> BACKGROUND_SHIFT) & PLAIN_COLOUR;
    Attr changed = static_cast<Attr>(plain ^ ATTR_INTENSE);
    // Bright text on its own colour (bright white on light grey) would
    // vanish in the normal form: the opposite colour stands out instead.
    if ((changed & FOREGROUND) == background)
        changed = static_cast<Attr>((plain & ~FOREGROUND) | (background ^ PLAIN_COLOUR));
    return changed;
}

uint8_t asciiGlyph(uint8_t b) {
    if (optionSet(OPT_PRINTONLY))
        return isPrintableAscii(b) ? b : BLANK;
    return b == 0 ? ZERO_BYTE_GLYPH : b;
}

void drawRecord() {
    for (int r = 0; r < GRID_LINES; ++r) drawLine(r);
    drawCursor();
    drawStatus();
}

void drawCursor() { drawCursorByte(hexCursorAttr(), asciiCursorAttr()); }

void eraseCursor() { drawCursorByte(hexPaneAttr(), asciiPaneAttr()); }

void drawStatus() {
    Attr normal = colour(TEXT_NORMAL);
    uint8_t b = editor.record[cursorIndex()];
    char text[64];

    std::snprintf(text, sizeof text, "%-*s", FILE_FIELD_CELLS, shownFileName().c_str());
    putText(FILE_FIELD_ROW, FIELD_COL, FILE_FIELD_CELLS, text, normal);

    std::snprintf(text, sizeof text, "%" PRId64 "/%" PRId64 "   ", editor.record_no,
                  editor.record_count);
    putNumberField(RECORD_FIELD_ROW, text);

    const int offset = cursorIndex();
    std::snprintf(text, sizeof text, "%d [x%02X] = %03d [x%02X]   ", offset,
                  static_cast<unsigned>(offset), b, b);
    putText(OFFSET_FIELD_ROW, FIELD_COL, 0, text, normal);

    std::snprintf(text, sizeof text, "%" PRId64 "/%" PRId64 "   ", cursorFilePos() + 1,
                  editor.file_length);
    putNumberField(POSITION_FIELD_ROW, text);

    if (editor.changed)
        putText(CHANGED_MARK_ROW, CHANGED_MARK_COL, 0, CHANGED_MARK, colour(TEXT_HILIGHT));
    else
        repCell(CHANGED_MARK_ROW, CHANGED_MARK_COL, CHANGED_MARK_CELLS, BLANK, normal);
}
