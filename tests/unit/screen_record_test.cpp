// The record view: both panes of the record, the cursor byte in its colours,
// the four status fields and the Changed mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/scripted/scripted.h"
#include "screen/eof_warning.h"
#include "screen/main_screen.h"
#include "screen/record_view.h"
#include "tui/keyboard.h"
#include "tui/screen_cells.h"
#include "unit/tui_fixture.h"

namespace {

constexpr Attr NORMAL = 0x07;
constexpr Attr HILITE = 0x0F;
constexpr Attr EDIT = 0x70;

class RecordView : public TuiTest {
protected:
    void SetUp() override {
        TuiTest::SetUp();
        stored_colours = DEFAULT_COLOURS;
        // Distinct cursor colours, so that every pane colour can be told apart.
        colours.role[CURSOR_EDIT] = 0x1F;
        colours.role[CURSOR_NON_EDIT] = 0x4E;
        editor.file_length = 3 * RECORD_SIZE;
        editor.record_count = 3;
        editor.record_no = 1;
    }
};

// A changed byte's colour differs from the plain one and never hides its
// text on its own background, whatever colours the user chose.
TEST(ChangedByteColour, TheOtherIntensityOrTheOppositeColour) {
    struct { Attr plain, changed; } cases[] = {
        {0x07, 0x0F}, {0x70, 0x78}, {0x0F, 0x07}, {0x78, 0x70},  // the default roles
        {0x7F, 0x70}, {0x19, 0x16}, {0x08, 0x07},                // bright on its own colour
        {0x1E, 0x16}, {0x9F, 0x97},                              // other colours; blink kept
    };
    for (const auto& c : cases) EXPECT_EQ(changedByteAttr(c.plain), c.changed) << int(c.plain);
    for (int plain = 0; plain < 256; ++plain) {
        const Attr changed = changedByteAttr(static_cast<Attr>(plain));
        EXPECT_NE(changed, plain);
        EXPECT_NE(changed & 0x0F, (changed >> 4) & 0x07) << plain;
    }
}

TEST_F(RecordView, GlyphRules) {
    struct Case {
        uint8_t byte;
        uint8_t printonly_on;
        uint8_t printonly_off;
    };
    const Case cases[] = {
        {0x00, ' ', '.'},  {0x2E, '.', '.'},  {0x0D, ' ', 0x0D}, {0x1F, ' ', 0x1F},
        {0x20, ' ', ' '},  {0x41, 'A', 'A'},  {0x7E, '~', '~'},  {0x7F, ' ', 0x7F},
        {0x80, ' ', 0x80}, {0xB0, ' ', 0xB0}, {0xFF, ' ', 0xFF},
    };
    for (const Case& c : cases) {
        options = OPT_PRINTONLY | OPT_VIEW;
        EXPECT_EQ(asciiGlyph(c.byte), c.printonly_on) << int{c.byte};
        options = OPT_VIEW;
        EXPECT_EQ(asciiGlyph(c.byte), c.printonly_off) << int{c.byte};
    }
}

TEST_F(RecordView, LinesShowHexDigitsAndGlyphs) {
    for (int i = 0; i < RECORD_SIZE; ++i) editor.record[i] = static_cast<uint8_t>(i);
    editor.cursor_row = 9;  // away from the lines checked
    options = OPT_VIEW;     // PrintOnly off
    drawRecord();
    EXPECT_TRUE(showsPicture(shownScreen(), 2, 5, {
        "00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F",
        "10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F",
        "20 21 22 23 24 25 26 27  28 29 2A 2B 2C 2D 2E 2F",
        "30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F",
        "40 41 42 43 44 45 46 47  48 49 4A 4B 4C 4D 4E 4F",
        "50 51 52 53 54 55 56 57  58 59 5A 5B 5C 5D 5E 5F",
        "60 61 62 63 64 65 66 67  68 69 6A 6B 6C 6D 6E 6F",
        "70 71 72 73 74 75 76 77  78 79 7A 7B 7C 7D 7E 7F",
        "80 81 82 83 84 85 86 87  88 89 8A 8B 8C 8D 8E 8F",
        "90 91 92 93 94 95 96 97  98 99 9A 9B 9C 9D 9E 9F",
        "A0 A1 A2 A3 A4 A5 A6 A7  A8 A9 AA AB AC AD AE AF",
        "B0 B1 B2 B3 B4 B5 B6 B7  B8 B9 BA BB BC BD BE BF",
        "C0 C1 C2 C3 C4 C5 C6 C7  C8 C9 CA CB CC CD CE CF",
        "D0 D1 D2 D3 D4 D5 D6 D7  D8 D9 DA DB DC DD DE DF",
        "E0 E1 E2 E3 E4 E5 E6 E7  E8 E9 EA EB EC ED EE EF",
        "F0 F1 F2 F3 F4 F5 F6 F7  F8 F9 FA FB FC FD FE FF",
    }));
    // Every byte as its own glyph, 00h as a dot.
    EXPECT_TRUE(showsPicture(shownScreen(), 2, 56, {
        ".☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
        "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
        " !\"#$%&'()*+,-./",
        "0123456789:;<=>?",
        "@ABCDEFGHIJKLMNO",
        "PQRSTUVWXYZ[\\]^_",
        "`abcdefghijklmno",
        "pqrstuvwxyz{|}~⌂",
        "ÇüéâäàåçêëèïîìÄÅ",
        "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
        "áíóúñÑªº¿⌐¬½¼¡«»",
        "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
        "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
        "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
        "αßΓπΣσµτΦΘΩδ∞φε∩",
        "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ",
    }));
    EXPECT_EQ(cellChar(2, 56), '.');  // 00h
    EXPECT_EQ(cellChar(17, 71), 0xFF);
}

// Pane and cursor colours in each edit block: the pane being edited in Text
// Edit with its cursor in Cursor Edit, the other pane in Text Normal with
// its cursor in Cursor Non-Edit.
TEST_F(RecordView, PaneAndCursorColoursFollowTheEditBlock) {
    struct Case {
        OptionFlags block;
        Attr hex_pane, ascii_pane, hex_cursor, ascii_cursor;
    };
    const Case cases[] = {
        {OPT_HEX, EDIT, NORMAL, 0x1F, 0x4E},
        {OPT_ASCII, NORMAL, EDIT, 0x4E, 0x1F},
        {OPT_VIEW, NORMAL, NORMAL, 0x4E, 0x4E},
    };
    editor.cursor_row = 4;
    editor.cursor_col = 9;  // hex digits at columns 33 and 34
    for (const Case& c : cases) {
        options = c.block;
        drawRecord();
        const AttrLegend legend = {{'h', c.hex_pane}, {'H', c.hex_cursor},
                                   {'a', c.ascii_pane}, {'A', c.ascii_cursor}};
        // Each grid line: 48 cells of hex text (blanks included), three of
        // divider and labels left unchecked, 16 glyphs.
        const std::string line = std::string(48, 'h') + "   " + std::string(16, 'a');
        const std::string cursor_line =
            "hhhhhhhhhhhhhhhhhhhhhhhhhhhhHHhhhhhhhhhhhhhhhhhh   aaaaaaaaaAaaaaaa";
        Picture grid(GRID_LINES, line);
        grid[4] = cursor_line;
        EXPECT_TRUE(showsColours(shownScreen(), 2, 5, grid, legend)) << c.block;
        eraseCursor();
        EXPECT_TRUE(showsColours(shownScreen(), 2, 5, Picture(GRID_LINES, line), legend)) << c.block;
    }
}

TEST_F(RecordView, TheDividerStaysVisibleBesideTheHexText) {
    options = OPT_HEX;
    drawMainScreen();
    EXPECT_TRUE(showsPicture(shownScreen(), 1, 53, Picture(17, "║")));
}

TEST_F(RecordView, StatusFields) {
    struct Case {
        const char* name;
        int64_t record_no, record_count, file_length;
        int row, col;
        uint8_t byte;
        const char* record, *offset, *position;
    };
    const Case cases[] = {
        {"offset 37, byte 41h", 1, 1, 256, 2, 5, 0x41, "1/1   ", "37 [x25] = 065 [x41]   ",
         "38/256   "},
        {"line 3, byte 9 of record 2", 2, 3, 700, 3, 9, 0x07, "2/3   ", "57 [x39] = 007 [x07]   ",
         "314/700   "},
        {"record 1 of 3", 1, 3, 700, 0, 0, 0xFF, "1/3   ", "0 [x00] = 255 [xFF]   ",
         "1/700   "},
        {"last byte of 512", 2, 2, 512, 15, 15, 0x00, "2/2   ", "255 [xFF] = 000 [x00]   ",
         "512/512   "},
        {"no file yet", 0, 0, 0, 1, 4, 0x00, "0/0   ", "20 [x14] = 000 [x00]   ",
         "21/0   "},
        {"last byte of 2^31 - 1", 8388608, 8388608, 2147483647, 15, 14, 0x00,
         "8388608/8388608   ", "254 [xFE] = 000 [x00]   ", "2147483647/2147483647   "},
        {"past 4 GiB", 16777218, 20971520, 5368709120, 0, 3, 0x00, "16777218/20971520   ",
         "3 [x03] = 000 [x00]   ", "4294967556/5368709120   "},
        // The longest values of all still end before the options at column 53.
        {"last byte of 1 PiB", 4398046511104, 4398046511104, 1125899906842624, 15, 15, 0x00,
         "4398046511104/4398046511104   ", "255 [xFF] = 000 [x00]   ",
         "1125899906842624/1125899906842624   "},
    };
    for (const Case& c : cases) {
        std::memset(editor.record, 0, RECORD_SIZE);
        editor.record_no = c.record_no;
        editor.record_count = c.record_count;
        editor.record_start = c.record_no > 0 ? (c.record_no - 1) * RECORD_SIZE : 0;
        editor.file_length = c.file_length;
        editor.cursor_row = static_cast<int16_t>(c.row);
        editor.cursor_col = static_cast<int16_t>(c.col);
        editor.record[c.row * 16 + c.col] = c.byte;
        // Longer leftovers of an earlier file must be wiped by the blanks.
        putText(20, 11, 0, "88888/88888", NORMAL);
        putText(21, 11, 0, "888 [x88] = 888 [x88]", NORMAL);
        putText(22, 11, 0, "88888/88888", NORMAL);
        std::string r = c.record, o = c.offset, p = c.position;
        EditorState before;
        std::memcpy(&before, &editor, sizeof editor);
        drawStatus();
        EXPECT_EQ(textAt(20, 11, static_cast<int>(r.size())), r) << c.name;
        EXPECT_EQ(textAt(21, 11, static_cast<int>(o.size())), o) << c.name;
        EXPECT_EQ(textAt(22, 11, static_cast<int>(p.size())), p) << c.name;
        EXPECT_EQ(cellAttr(21, 11), NORMAL) << c.name;
        // Drawing changes nothing; the offset shown is worked out from the cursor.
        EXPECT_EQ(std::memcmp(&before, &editor, sizeof editor), 0) << c.name;
    }
}

TEST_F(RecordView, FileFieldIsUpperCaseAndWipesALongerName) {
    std::strcpy(editor.file_name, "C:\\SOME\\RATHER\\LONG\\PATH\\TO\\a.bin");
    drawStatus();
    std::strcpy(editor.file_name, "c:\\b.bin");
    drawStatus();
    EXPECT_STREQ(editor.file_name, "c:\\b.bin");  // shown in upper case, left as it is
    EXPECT_EQ(textAt(19, 11, 41), "C:\\B.BIN" + std::string(33, ' '));
    EXPECT_EQ(cellAttr(19, 51), NORMAL);
    EXPECT_EQ(cellChar(19, 52), 0);  // nothing beyond the field
}

TEST_F(RecordView, ChangedMark) {
    editor.changed = true;
    drawStatus();
    EXPECT_EQ(textAt(22, 68, 11), "[*] Changed");
    for (int col = 68; col <= 78; ++col) EXPECT_EQ(cellAttr(22, col), HILITE);
    editor.changed = false;
    drawStatus();
    EXPECT_EQ(textAt(22, 68, 11), std::string(11, ' '));
    for (int col = 68; col <= 78; ++col) EXPECT_EQ(cellAttr(22, col), NORMAL);
}

// The status redraw warns whenever the cursor's position lies past the end
// of the file: always with a sound, whatever Quiet says, and with a message
// of 2 seconds only when Confirm is set.
TEST(BeyondTheEnd, TheStatusRedrawWarns) {
    struct Case {
        const char* name;
        int col;  // on row 2 of record 2 of a 300-byte file; 12 is position 301
        OptionFlags opts;
        uint32_t beeps;
        bool message;
    };
    const Case cases[] = {
        {"on the last byte", 11, OPT_CONFIRM, 0, false},
        {"past it, Confirm", 12, OPT_CONFIRM, 1, true},
        {"past it, Confirm and Quiet", 12, OPT_CONFIRM | OPT_QUIET, 1, true},
        {"past it, Confirm clear", 13, OPT_QUIET, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.wait(50).snap("during");
        RunResult r = s.run([&c] {
            stored_colours = DEFAULT_COLOURS;
            activateStoredColours();
            options = c.opts;
            editor.file_length = 300;
            editor.record_count = 2;
            editor.record_no = 2;
            editor.record_start = RECORD_SIZE;
            editor.cursor_row = 2;
            editor.cursor_col = static_cast<int16_t>(c.col);
            initScreen();
            drawStatus();
            warnIfBeyondEof();
        });
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        EXPECT_EQ(r.beeps, c.beeps);
        EXPECT_EQ(r.screen.dump().find("Cursor is beyond"), std::string::npos);  // gone again
        if (c.message) {
            EXPECT_EQ(r.snap("during").text(11, 26, 28), "Cursor is beyond End-Of-File");
            EXPECT_GE(r.clock, 300u);  // 2 seconds: 3 to 4 of the clock
            EXPECT_LE(r.clock, 410u);
        } else {
            EXPECT_LT(r.clock, 100u);
        }
    }
}

TEST_F(RecordView, BeyondTheEndOfAnEmptyFileThereIsNoWarning) {
    editor.file_length = 0;
    editor.cursor_row = 3;
    drawStatus();
    warnIfBeyondEof();
    EXPECT_EQ(beepCount(), 0u);
}

}  // namespace
