// The main screen as drawMainScreen paints it: frame, labels, command words,
// option lines with their marks, title line.
#include <gtest/gtest.h>

#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/scripted/scripted.h"
#include "screen/main_screen.h"
#include "tui/screen_cells.h"
#include "unit/tui_fixture.h"

namespace {

// The attributes expected for Text Normal and Text HiLight while the default colours are in force;
// 0x0F is 0x07 with the intensity bit added.
constexpr Attr NORMAL = 0x07;
constexpr Attr HILITE = 0x0F;

class MainScreen : public TuiTest {
protected:
    // The base set-up runs first, so the default colours assigned here replace whatever it left in
    // stored_colours.
    void SetUp() override {
        TuiTest::SetUp();
        stored_colours = DEFAULT_COLOURS;
    }
};

// The whole screen after start-up with no file: frame, byte numbers, grid
// labels, command words, option lines with their marks, status labels and
// fields, title line; column 0 and row 23 stay blank in Text Normal.
TEST_F(MainScreen, FrameAndLabelsAreHighlighted) {
    drawMainScreen();
    // Each string is one screen row, from row 0 down, and a character's place in it is its column.
    // The ASCII pane is blank because PrintOnly is on and shows 00h as a space. Position counts
    // from 1, so it reads 1/0 with the cursor on the first byte and no file, while Offset counts
    // from 0.
    EXPECT_TRUE(showsPicture(shownScreen(), 0, 0, {
        " ┌───────────────────────────────────────────────────╥──────────────────┐       ",
        " │   00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F║  0123456789ABCDEF│       ",
        " │00 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║0                 │       ",
        " │01 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║1                 │ Mouse ",
        " │02 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║2                 │       ",
        " │03 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║3                 │ First ",
        " │04 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║4                 │ Last  ",
        " │05 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║5                 │ Prev  ",
        " │06 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║6                 │ Next  ",
        " │07 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║7                 │ Clear ",
        " │08 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║8                 │ Jump  ",
        " │09 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║9                 │ Seek  ",
        " │0A 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║A                 │ New   ",
        " │0B 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║B                 │ Quit  ",
        " │0C 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║C                 │ Save  ",
        " │0D 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║D                 │ Cnfg  ",
        " │0E 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║E                 │ Help  ",
        " │0F 00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00║F                 │       ",
        " └───────────────────────────────────────────────────╨──────────────────┘       ",
        "     File:                                           [√] PrintOnly  [ ] Ascii   ",
        "   Record: 0/0                                       [ ] AutoSave   [ ] Hex     ",
        "   Offset: 0 [x00] = 000 [x00]                       [ ] Quiet      [■] View    ",
        " Position: 1/0                                       [√] Confirm                ",
        "                                                                                ",
        "                               Ravelcraft v1.03                                 ",
    }));
    // . Text Normal, H Text HiLight; T is the cursor byte in Cursor Non-Edit and
    // the title line, black on grey.
    EXPECT_TRUE(showsColours(shownScreen(), 0, 0, {
        ".HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH.......",
        ".HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH.......",
        ".HHHHTT..............................................HHHT...............H.......",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.......",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H...H...",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H...H...",
        ".HHHH................................................HHH................H....H..",
        ".HHHH................................................HHH................H.H.....",
        ".HHHH................................................HHH................H.......",
        ".HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH.......",
        ".....HHHHH............................................H.......H.........H.......",
        "...HHHHHHH................................................H...............H.....",
        "...HHHHHHH...................................................H.......H...H......",
        ".HHHHHHHHH............................................H.......H.................",
        "................................................................................",
        "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT",
    }, {{'.', NORMAL}, {'H', HILITE}, {'T', 0x70}}));
}

// The 16 characters take columns 31 to 46, which leaves 31 blanks before them and 33 after, 80
// cells in all. The colour is checked over the whole row, so the blanks have to be painted grey as
// well as the text.
TEST_F(MainScreen, TitleLineIsCentredOnGrey) {
    drawMainScreen();
    EXPECT_EQ(textAt(24, 31, 16), "Ravelcraft v1.03");
    EXPECT_EQ(textAt(24, 0, 31), std::string(31, ' '));
    EXPECT_EQ(textAt(24, 47, 33), std::string(33, ' '));
    for (int col = 0; col < 80; ++col) EXPECT_EQ(cellAttr(24, col), 0x70) << col;
}

// A word's field starts at column 73 with a blank, so column 74 is its first letter. Three words
// are marked further in: w in New (76), v in Save (76) and g in Cnfg (77), where the first letter
// is already marked in Next, Seek or Clear. The thirteen marked letters are all different, and a
// changed word or column here should keep them so.
TEST_F(MainScreen, CommandWordsHaveOneHighlightedLetter) {
    struct Word {
        int row;
        const char* text;
        int letter_col;
    };
    const Word words[] = {
        {3, " Mouse ", 74}, {5, " First ", 74}, {6, " Last  ", 74}, {7, " Prev  ", 74},
        {8, " Next  ", 74}, {9, " Clear ", 74}, {10, " Jump  ", 74}, {11, " Seek  ", 74},
        {12, " New   ", 76}, {13, " Quit  ", 74}, {14, " Save  ", 76}, {15, " Cnfg  ", 77},
        {16, " Help  ", 74},
    };
    drawMainScreen();
    for (const Word& w : words) {
        EXPECT_EQ(textAt(w.row, 73, 7), w.text) << w.row;
        // Going over all seven columns also proves that the other letters and the padding blanks
        // stay in Text Normal.
        for (int col = 73; col <= 79; ++col)
            EXPECT_EQ(cellAttr(w.row, col), col == w.letter_col ? HILITE : NORMAL)
                << w.row << "," << col;
    }
    // Row 4 is the gap between Mouse and First, and has no word of its own.
    EXPECT_EQ(textAt(4, 73, 7), std::string(7, ' '));
}

// The text starts at column 53, so the first label of a line begins at column 57 and the second at
// 72. The marked letters are then O and A, u and x, t and i, and r in Confirm. None of them is
// marked in a command word either.
TEST_F(MainScreen, OptionLinesHaveTheirLettersHighlighted) {
    struct Line {
        int row;
        const char* text;
        // Screen columns, not places in the text; -1 equals no column, for the line with a single
        // label.
        int letters[2];
    };
    const Line lines[] = {
        {19, "[ ] PrintOnly  [ ] Ascii", {62, 72}},
        {20, "[ ] AutoSave   [ ] Hex", {58, 74}},
        {21, "[ ] Quiet      [ ] View", {61, 73}},
        {22, "[ ] Confirm", {62, -1}},
    };
    // A set option would put a glyph in its brackets and highlight that cell, so both the plain "[
    // ]" texts and the colour loop below depend on this.
    options = 0;  // no marks
    drawMainScreen();
    for (const Line& l : lines) {
        // The texts are plain ASCII, so the byte count is also the number of screen cells.
        int len = static_cast<int>(std::string(l.text).size());
        EXPECT_EQ(textAt(l.row, 53, len), l.text);
        for (int col = 53; col < 53 + len; ++col) {
            bool letter = col == l.letters[0] || col == l.letters[1];
            EXPECT_EQ(cellAttr(l.row, col), letter ? HILITE : NORMAL) << l.row << "," << col;
        }
    }
}

// The seven marks of the option lines: checkboxes at column 54, radio
// buttons at column 69.
TEST_F(MainScreen, MarksFollowTheOptions) {
    // What the marks should be for one value of options: four independent checkboxes, and at most
    // one radio mark, in row 19 for Ascii, 20 for Hex or 21 for View.
    struct Case {
        OptionFlags options;
        bool printonly, autosave, quiet, confirm;
        int radio_row;  // -1: none
    };
    // The order matters, because the cases share one screen and each redraw must also wipe the
    // marks of the case before. The first leaves marks in rows 19, 21 and 22, for example, and the
    // second, with Hex alone, expects all of those gone and only the radio mark in row 20.
    const Case cases[] = {
        {OPTIONS_INITIAL, true, false, false, true, 21},
        {OPT_HEX, false, false, false, false, 20},
        {OPT_ASCII | OPT_AUTOSAVE | OPT_QUIET, false, true, true, false, 19},
        {0, false, false, false, false, -1},
        // A configuration file with two edit blocks: one mark, the last of
        // Ascii, Hex, View.
        {OPT_ASCII | OPT_HEX, false, false, false, false, 20},
    };
    for (const Case& c : cases) {
        options = c.options;
        drawMainScreen();
        // Checks the glyph and its colour together. A mark that is off must return to a blank in
        // Text Normal, or a highlighted empty cell would be left behind. The marks are not ASCII,
        // so the brackets are compared as a picture rather than through textAt.
        auto checked = [](int row, bool on) {
            EXPECT_TRUE(showsPicture(shownScreen(), row, 53, {on ? "[√]" : "[ ]"})) << row;
            EXPECT_EQ(cellAttr(row, 54), on ? HILITE : NORMAL) << row;
        };
        checked(19, c.printonly);
        checked(20, c.autosave);
        checked(21, c.quiet);
        checked(22, c.confirm);
        // All three radio rows are checked each time, so a second mark would fail the test. With
        // Ascii and Hex both set, row 20 must be marked and row 19 empty; a radio_row of -1
        // matches no row, so all three must be empty.
        for (int row = 19; row <= 21; ++row) {
            bool on = row == c.radio_row;
            EXPECT_TRUE(showsPicture(shownScreen(), row, 68, {on ? "[■]" : "[ ]"}))
                << c.options << " row " << row;
            EXPECT_EQ(cellAttr(row, 69), on ? HILITE : NORMAL) << row;
        }
    }
}

TEST_F(MainScreen, DrawsInTheActiveColours) {
    // The roles are changed in the active colours, not in stored_colours, and the next draw has to
    // use them. The two values differ from each other and from the defaults, so a cell painted
    // with the wrong role or a fixed attribute shows up.
    colours.role[TEXT_NORMAL] = 0x1E;
    colours.role[TEXT_HILIGHT] = 0x4F;
    drawMainScreen();
    // One cell for each kind of area: the frame's corner, the blank before First, its marked F,
    // and the empty row 23, which has to be painted too.
    EXPECT_EQ(cellAttr(0, 1), 0x4F);
    EXPECT_EQ(cellAttr(5, 73), 0x1E);
    EXPECT_EQ(cellAttr(5, 74), 0x4F);
    EXPECT_EQ(cellAttr(23, 40), 0x1E);
    EXPECT_EQ(cellAttr(24, 40), 0x70);  // the title line keeps its own colour
}

}  // namespace
