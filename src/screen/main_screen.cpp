/*
 * Paints the still parts of the main screen and turns a clicked cell into a key code.
 * drawMainScreen clears the screen, lays down the title bar, the grid frame and its labels, then
 * the texts of SCREEN_CONTROLS with their bright letters and option marks, and lastly has the
 * record view fill the panes and status values. Later steps write over cells of earlier ones, so
 * their order matters. Colours and options are looked up at each draw; no state is kept here.
 */
#include "screen/main_screen.h"

#include <cstring>

#include "model/editor_state.h"
#include "platform/platform.h"
#include "screen/record_view.h"
#include "tui/ascii_text.h"
#include "tui/pc_glyphs.h"
#include "tui/screen_cells.h"

namespace {

constexpr uint8_t FRAME_TOP_LEFT = BOX_TOP_LEFT;
constexpr uint8_t FRAME_TOP_RIGHT = BOX_TOP_RIGHT;
constexpr uint8_t FRAME_BOTTOM_LEFT = BOX_BOTTOM_LEFT;
constexpr uint8_t FRAME_BOTTOM_RIGHT = BOX_BOTTOM_RIGHT;
constexpr uint8_t FRAME_HORIZONTAL = BOX_HORIZONTAL;
constexpr uint8_t FRAME_VERTICAL = BOX_VERTICAL;
constexpr uint8_t DIVIDER = BOX_DOUBLE_VERTICAL;
constexpr uint8_t DIVIDER_TOP = BOX_DOUBLE_DOWN_SINGLE;
constexpr uint8_t DIVIDER_BOTTOM = BOX_DOUBLE_UP_SINGLE;

constexpr int FRAME_LEFT_COL = 1;
constexpr int DIVIDER_COL = 53;
constexpr int FRAME_RIGHT_COL = 72;
constexpr int FRAME_TOP_ROW = 0;
constexpr int HEADER_ROW = 1;
constexpr int FRAME_BOTTOM_ROW = GRID_TOP_ROW + GRID_LINES;  // 18

constexpr int TITLE_ROW = 24;
constexpr Attr TITLE_ATTR = ATTR_REVERSE;

constexpr const char* FIELD_LABELS[] = {"File:", "Record:", "Offset:", "Position:"};
constexpr int FIELD_LABEL_ROW = 19;
constexpr int FIELD_LABEL_END_COL = 9;  // the labels end at column 9

// A horizontal border: corner, line, junction under the divider, line, corner.
void drawBorder(int row, uint8_t left, uint8_t junction, uint8_t right, Attr attr) {
    // The line runs the full width first, 72 cells from column 1 to 72; the corners and the
    // junction then replace three of its cells.
    repCell(row, FRAME_LEFT_COL, FRAME_RIGHT_COL - FRAME_LEFT_COL + 1, FRAME_HORIZONTAL, attr);
    putCell(row, FRAME_LEFT_COL, left, attr);
    putCell(row, DIVIDER_COL, junction, attr);
    putCell(row, FRAME_RIGHT_COL, right, attr);
}

// Row 1: the byte numbers over the hex pane and over the ASCII pane.
void drawColumnHeader(Attr attr) {
    // One char per cell from border to border, without a terminating zero, so putText must be
    // given the length. The lambda turns a screen column into an index: column 53 is header[52].
    char header[FRAME_RIGHT_COL - FRAME_LEFT_COL + 1];
    std::memset(header, ' ', sizeof header);
    auto at = [&](int col) -> char& { return header[col - FRAME_LEFT_COL]; };
    at(FRAME_LEFT_COL) = static_cast<char>(FRAME_VERTICAL);
    for (int k = 0; k < GRID_COLUMNS; ++k) {
        // Byte 9, for example, gets "09" at columns 33 and 34, and a single 9 at column 65 over
        // the ASCII pane.
        at(hexColumn[2 * k]) = '0';
        at(hexColumn[2 * k + 1]) = hexDigitChar(k);
        at(ASCII_PANE_COL + k) = hexDigitChar(k);
    }
    at(DIVIDER_COL) = static_cast<char>(DIVIDER);
    at(FRAME_RIGHT_COL) = static_cast<char>(FRAME_VERTICAL);
    putText(HEADER_ROW, FRAME_LEFT_COL, sizeof header, header, attr);
}

// Rows 2 to 17: the line labels left of the hex pane and right of the
// divider, and the right border.
void drawLineLabels(Attr attr) {
    for (int r = 0; r < GRID_LINES; ++r) {
        int row = GRID_TOP_ROW + r;
        // Four cells, columns 1 to 4, end just before the hex pane at column 5; the three cells on
        // the right, 53 to 55, end just before the ASCII pane at 56.
        const char left[] = {static_cast<char>(FRAME_VERTICAL), '0', hexDigitChar(r), ' '};
        putText(row, FRAME_LEFT_COL, sizeof left, left, attr);
        const char right[] = {static_cast<char>(DIVIDER), hexDigitChar(r), ' '};
        putText(row, DIVIDER_COL, sizeof right, right, attr);
        putCell(row, FRAME_RIGHT_COL, FRAME_VERTICAL, attr);
    }
}

// Right-aligns the labels: "File:" has 5 letters and starts at column 5, "Position:" has 9 and
// starts at column 1. Their order must match the rows 19 to 22 where drawStatus puts the values.
void drawFieldLabels(Attr attr) {
    int row = FIELD_LABEL_ROW;
    for (const char* label : FIELD_LABELS) {
        int len = static_cast<int>(std::strlen(label));
        putText(row++, FIELD_LABEL_END_COL - len + 1, 0, label, attr);
    }
}

// The one edit-block mark: with more than one bit set (a hand-edited
// configuration), the last of Ascii, Hex, View that is on wins.
int editBlockMarkRow() {
    // Stays -1 when none of the three options is on, and then no mark is drawn.
    int row = -1;
    if (optionSet(OPT_ASCII)) row = ROW_ASCII;
    if (optionSet(OPT_HEX)) row = ROW_HEX;
    if (optionSet(OPT_VIEW)) row = ROW_VIEW;
    return row;
}

}  // namespace

void drawMainScreen() {
    Attr normal = colour(TEXT_NORMAL);
    Attr hilite = colour(TEXT_HILIGHT);

    setFill(BLANK, normal);
    clrScreen();

    repCell(TITLE_ROW, 0, SCREEN_COLS, BLANK, TITLE_ATTR);
    int title_len = static_cast<int>(std::strlen(PROGRAM_TITLE));
    putText(TITLE_ROW, (SCREEN_COLS - 1 - title_len) / 2, 0, PROGRAM_TITLE, TITLE_ATTR);

    drawBorder(FRAME_TOP_ROW, FRAME_TOP_LEFT, DIVIDER_TOP, FRAME_TOP_RIGHT, hilite);
    drawColumnHeader(hilite);
    drawLineLabels(hilite);
    drawBorder(FRAME_BOTTOM_ROW, FRAME_BOTTOM_LEFT, DIVIDER_BOTTOM, FRAME_BOTTOM_RIGHT, hilite);

    for (const ScreenControl& c : SCREEN_CONTROLS) putText(c.row, c.col, 0, c.text, normal);
    drawFieldLabels(hilite);
    // Must follow the loop that writes the texts, which would turn these letters back to the
    // normal colour.
    for (const ScreenControl& c : SCREEN_CONTROLS) setAttr(c.row, c.hilite_col, 1, hilite);

    int mark_row = editBlockMarkRow();
    if (mark_row >= 0) putCell(mark_row, RADIO_MARK_COL, RADIO_MARK, hilite);
    // The column test leaves out the radio buttons, so that only the single mark above appears
    // among them.
    for (const ScreenControl& c : SCREEN_CONTROLS)
        if (c.col == CHECKBOX_COL && optionSet(c.option))
            putCell(c.row, CHECK_MARK_COL, CHECK_MARK, hilite);

    drawRecord();
    drawCursor();
}

// The areas in the table don't overlap, so at most one control matches. The end column is
// exclusive: Quit covers columns 73 to 79 of row 13.
KeyCode clickedCommand(int row, int col) {
    for (const ScreenControl& c : SCREEN_CONTROLS)
        if (row == c.row && col >= c.col && col < c.col + c.cells) return c.key;
    return KEY_NONE;
}
