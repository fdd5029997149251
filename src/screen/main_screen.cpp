#include "screen/main_screen.h"

#include <cstring>

#include "model/editor_state.h"
#include "platform/platform.h"
#include "screen/record_view.h"
#include "tui/ascii_text.h"
#include "tui/screen_cells.h"

namespace {

// Code page 437 frame characters.
constexpr uint8_t FRAME_TOP_LEFT = 0xDA;
constexpr uint8_t FRAME_TOP_RIGHT = 0xBF;
constexpr uint8_t FRAME_BOTTOM_LEFT = 0xC0;
constexpr uint8_t FRAME_BOTTOM_RIGHT = 0xD9;
constexpr uint8_t FRAME_HORIZONTAL = 0xC4;
constexpr uint8_t FRAME_VERTICAL = 0xB3;
constexpr uint8_t DIVIDER = 0xBA;
constexpr uint8_t DIVIDER_TOP = 0xD2;
constexpr uint8_t DIVIDER_BOTTOM = 0xD0;

constexpr int FRAME_LEFT_COL = 1;
constexpr int DIVIDER_COL = 53;
constexpr int FRAME_RIGHT_COL = 72;
constexpr int FRAME_TOP_ROW = 0;
constexpr int HEADER_ROW = 1;
constexpr int FRAME_BOTTOM_ROW = GRID_TOP_ROW + GRID_LINES;  // 18

constexpr int TITLE_ROW = 24;
constexpr Attr TITLE_ATTR = 0x70;

constexpr int COMMAND_COL = 73;

struct Label {
    int row;
    int col;
    const char* text;
    int hilite_col;  // the letter of its Alt key
};

constexpr Label COMMAND_WORDS[] = {
    {3, COMMAND_COL, " Mouse ", 74},  {5, COMMAND_COL, " First ", 74},
    {6, COMMAND_COL, " Last  ", 74},  {7, COMMAND_COL, " Prev  ", 74},
    {8, COMMAND_COL, " Next  ", 74},  {9, COMMAND_COL, " Clear ", 74},
    {10, COMMAND_COL, " Jump  ", 74}, {11, COMMAND_COL, " Seek  ", 74},
    {12, COMMAND_COL, " New   ", 76}, {13, COMMAND_COL, " Quit  ", 74},
    {14, COMMAND_COL, " Save  ", 76}, {15, COMMAND_COL, " Cnfg  ", 77},
    {16, COMMAND_COL, " Help  ", 74},
};

constexpr const char* FIELD_LABELS[] = {"File:", "Record:", "Offset:", "Position:"};
constexpr int FIELD_LABEL_ROW = 19;
constexpr int FIELD_LABEL_END_COL = 9;  // the labels end at column 9

constexpr int OPTION_COL = 53;
constexpr const char* OPTION_LINES[] = {
    "[ ] PrintOnly  [ ] Ascii",
    "[ ] AutoSave   [ ] Hex",
    "[ ] Quiet      [ ] View",
    "[ ] Confirm",
};
constexpr int OPTION_HILITES[][2] = {
    {ROW_PRINTONLY, 62}, {ROW_ASCII, 72}, {ROW_AUTOSAVE, 58}, {ROW_HEX, 74},
    {ROW_QUIET, 61},     {ROW_VIEW, 73},  {ROW_CONFIRM, 62},
};

struct CheckBox {
    int row;
    OptionFlags bit;
};
constexpr CheckBox CHECK_BOXES[] = {
    {ROW_PRINTONLY, OPT_PRINTONLY},
    {ROW_AUTOSAVE, OPT_AUTOSAVE},
    {ROW_QUIET, OPT_QUIET},
    {ROW_CONFIRM, OPT_CONFIRM},
};

// A horizontal border: corner, line, junction under the divider, line, corner.
void drawBorder(int row, uint8_t left, uint8_t junction, uint8_t right, Attr attr) {
    repCell(row, FRAME_LEFT_COL, FRAME_RIGHT_COL - FRAME_LEFT_COL + 1, FRAME_HORIZONTAL, attr);
    putCell(row, FRAME_LEFT_COL, left, attr);
    putCell(row, DIVIDER_COL, junction, attr);
    putCell(row, FRAME_RIGHT_COL, right, attr);
}

// Row 1: the byte numbers over the hex pane and over the ASCII pane.
void drawColumnHeader(Attr attr) {
    char header[FRAME_RIGHT_COL - FRAME_LEFT_COL + 1];
    std::memset(header, ' ', sizeof header);
    auto at = [&](int col) -> char& { return header[col - FRAME_LEFT_COL]; };
    at(FRAME_LEFT_COL) = static_cast<char>(FRAME_VERTICAL);
    for (int k = 0; k < GRID_COLUMNS; ++k) {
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
        const char left[] = {static_cast<char>(FRAME_VERTICAL), '0', hexDigitChar(r), ' '};
        putText(row, FRAME_LEFT_COL, sizeof left, left, attr);
        const char right[] = {static_cast<char>(DIVIDER), hexDigitChar(r), ' '};
        putText(row, DIVIDER_COL, sizeof right, right, attr);
        putCell(row, FRAME_RIGHT_COL, FRAME_VERTICAL, attr);
    }
}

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

    for (const Label& word : COMMAND_WORDS) putText(word.row, word.col, 0, word.text, normal);
    drawFieldLabels(hilite);
    int option_row = ROW_PRINTONLY;
    for (const char* line : OPTION_LINES) putText(option_row++, OPTION_COL, 0, line, normal);

    for (const Label& word : COMMAND_WORDS) setAttr(word.row, word.hilite_col, 1, hilite);
    for (const auto& letter : OPTION_HILITES) setAttr(letter[0], letter[1], 1, hilite);

    int mark_row = editBlockMarkRow();
    if (mark_row >= 0) putCell(mark_row, RADIO_MARK_COL, RADIO_MARK, hilite);
    for (const CheckBox& box : CHECK_BOXES)
        if (optionSet(box.bit)) putCell(box.row, CHECK_MARK_COL, CHECK_MARK, hilite);

    drawRecord();
    drawCursor();
}
