// The fixed picture of the editor's main screen: the grid frame with its
// labels, the command words, the status labels, the option boxes and the
// title line; and the table of its controls (command words, checkboxes and
// radio buttons), which the drawing and the reading of clicks both use.
//
// Layer screen (src/screen/): the main screen, the record view, the
// reports of file access and the save rule (the question asked before a
// changed record is left). It sits on the model, the UI library and the
// platform; the features and the commands draw through it.
#pragma once

#include "model/editor_state.h"
#include "platform/key_codes.h"
#include "version.h"  // PROGRAM_TITLE

// A place on the main screen that stands for a key: a click anywhere on its
// cells runs the command its Alt key runs.
struct ScreenControl {
    int row;
    int col;             // its first cell
    int cells;           // the cells a click reaches, from col on
    const char* text;    // what it shows there
    int hilite_col;      // the letter of its Alt key, shown bright
    KeyCode key;
    OptionFlags option;  // the option a checkbox or radio button shows, 0 for a command word
};

// Screen places of the option boxes: the checkboxes' column, the radio
// buttons' column, and the rows.
constexpr int CHECKBOX_COL = 53;
constexpr int RADIO_COL = 68;
constexpr int ROW_PRINTONLY = 19;
constexpr int ROW_AUTOSAVE = 20;
constexpr int ROW_QUIET = 21;
constexpr int ROW_CONFIRM = 22;
constexpr int ROW_ASCII = 19;
constexpr int ROW_HEX = 20;
constexpr int ROW_VIEW = 21;
// The mark of an option stands inside its brackets.
constexpr int CHECK_MARK_COL = CHECKBOX_COL + 1;
constexpr int RADIO_MARK_COL = RADIO_COL + 1;

constexpr int COMMAND_COL = 73;
constexpr int COMMAND_CELLS = 7;
constexpr int CHECKBOX_CELLS = 13;
constexpr int RADIO_CELLS = 9;

constexpr ScreenControl SCREEN_CONTROLS[] = {
    {3, COMMAND_COL, COMMAND_CELLS, " Mouse ", 74, KEY_ALT_M, 0},
    {5, COMMAND_COL, COMMAND_CELLS, " First ", 74, KEY_ALT_F, 0},
    {6, COMMAND_COL, COMMAND_CELLS, " Last  ", 74, KEY_ALT_L, 0},
    {7, COMMAND_COL, COMMAND_CELLS, " Prev  ", 74, KEY_ALT_P, 0},
    {8, COMMAND_COL, COMMAND_CELLS, " Next  ", 74, KEY_ALT_N, 0},
    {9, COMMAND_COL, COMMAND_CELLS, " Clear ", 74, KEY_ALT_C, 0},
    {10, COMMAND_COL, COMMAND_CELLS, " Jump  ", 74, KEY_ALT_J, 0},
    {11, COMMAND_COL, COMMAND_CELLS, " Seek  ", 74, KEY_ALT_S, 0},
    {12, COMMAND_COL, COMMAND_CELLS, " New   ", 76, KEY_ALT_W, 0},
    {13, COMMAND_COL, COMMAND_CELLS, " Quit  ", 74, KEY_ALT_Q, 0},
    {14, COMMAND_COL, COMMAND_CELLS, " Save  ", 76, KEY_ALT_V, 0},
    {15, COMMAND_COL, COMMAND_CELLS, " Cnfg  ", 77, KEY_ALT_G, 0},
    {16, COMMAND_COL, COMMAND_CELLS, " Help  ", 74, KEY_ALT_H, 0},
    {ROW_PRINTONLY, CHECKBOX_COL, CHECKBOX_CELLS, "[ ] PrintOnly", 62, KEY_ALT_O, OPT_PRINTONLY},
    {ROW_AUTOSAVE, CHECKBOX_COL, CHECKBOX_CELLS, "[ ] AutoSave", 58, KEY_ALT_U, OPT_AUTOSAVE},
    {ROW_QUIET, CHECKBOX_COL, CHECKBOX_CELLS, "[ ] Quiet", 61, KEY_ALT_T, OPT_QUIET},
    {ROW_CONFIRM, CHECKBOX_COL, CHECKBOX_CELLS, "[ ] Confirm", 62, KEY_ALT_R, OPT_CONFIRM},
    {ROW_ASCII, RADIO_COL, RADIO_CELLS, "[ ] Ascii", 72, KEY_ALT_A, OPT_ASCII},
    {ROW_HEX, RADIO_COL, RADIO_CELLS, "[ ] Hex", 74, KEY_ALT_X, OPT_HEX},
    {ROW_VIEW, RADIO_COL, RADIO_CELLS, "[ ] View", 73, KEY_ALT_I, OPT_VIEW},
};

void drawMainScreen();

// The Alt key of the command word, checkbox or radio button at a text cell,
// or KEY_NONE when the cell is none of them.
KeyCode clickedCommand(int row, int col);
