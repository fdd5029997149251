// The data inspector as a user works it: Alt-D opens it over the main screen,
// the cursor keys move the cursor under it and the values follow, B turns
// the byte order round, Enter writes a typed value into the record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "harness/picture.h"
#include "platform/key_codes.h"
#include "scenario/commands_session.h"
#include "tools/values_window.h"

namespace {

constexpr Attr BOX = 0x70;
constexpr Attr ENTRY = 0x07;
// The window below the line being read, above the title line, which a
// terminal of 24 rows does not show.
constexpr int LOW_TOP = SCREEN_ROWS - 1 - INSPECTOR_ROWS;
constexpr int HIGH_TOP = 0;                            // the window above it

// 600 bytes: the first eight hold -2 as a little-endian 64-bit number, the
// next eight pi as a little-endian double, then a count from 16 on.
std::string fixture(int length = 600) {
    std::string bytes(static_cast<size_t>(length), '\0');
    for (int i = 0; i < length; ++i) bytes[i] = static_cast<char>(i & 0xFF);
    const int64_t minus_two = -2;
    const double pi = 3.14159;
    std::memcpy(&bytes[0], &minus_two, sizeof minus_two);
    std::memcpy(&bytes[8], &pi, sizeof pi);
    return bytes;
}

// A row of the window, inside its border.
std::string windowRow(const Screen& s, int top, int row) { return s.text(top + row, 1, SCREEN_COLS - 2); }

bool rowHas(const Screen& s, int top, int row, const std::string& part) {
    return contains(windowRow(s, top, row), part);
}

// Whether the cursor highlight stands on a byte: its hex digits differ in
// colour from the byte beside it (the window covers part of the grid, so
// the whole pane cannot be compared).
bool cursorOn(const Screen& s, int row, int col) {
    const int beside = col == 0 ? 1 : col - 1;
    return s.attr(GRID_TOP_ROW + row, hexColumn[2 * col]) != s.attr(GRID_TOP_ROW + row, hexColumn[2 * beside]);
}

TEST(DataInspector, ShowsEveryValueAtTheCursorInBothByteOrders) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture());
    s.key(KEY_ALT_D).snapAtRead("open").key(KEY_ESC).snap("closed");
    RunResult r = s.run(editSession({}));
    const Screen& open = r.snap("open");
    EXPECT_TRUE(showsPicture(open, LOW_TOP, 0, {
        "╔" + repeated("═", 23) + "[ Values at file offset 0 [x0] ]" + repeated("═", 23) + "╗",
        "║   Little-endian (shown first)           Big-endian                           ║",
        "║ 8 u:254 s:-2   x:FE  b:11111110         UTF-8: not UTF-8                     ║",
        "║16 u:65534 s:-2     x:FFFE               u:65279 s:-257   x:FEFF              ║",
        "║32 u:4294967294 s:-2          x:FFFFFFFE u:4278190079 s:-16777217   x:FEFFFFFF║",
        "║64 u:18446744073709551614                u:18374686479671623679               ║",
        "║64 s:-2                                  s:-72057594037927937                 ║",
        "║64 x:FFFFFFFFFFFFFFFE                    x:FEFFFFFFFFFFFFFF                   ║",
        "║32 f:-NaN                                f:-1.7014117e+38                     ║",
        "║64 f:-NaN                                f:-5.486124068793688e+303            ║",
        "║32 t:1969-12-31 23:59:58 UTC             t:1969-06-20 19:39:43 UTC            ║",
        "╚═════════════ B: byte order   Enter: type a value   Esc: close ═══════════════╝",
    }));
    // Labels in the box colour, values in the entry colour.
    EXPECT_TRUE(showsColours(open, LOW_TOP + 2, 1, {
        "bbbbbeeebbbeeeebbbeeebbbeeeeeeee",
    }, {{'b', BOX}, {'e', ENTRY}}));
    // Esc puts back the main screen it covered.
    EXPECT_EQ(r.snap("closed").text(22, 1, 9), "Position:");
}

TEST(DataInspector, FollowsTheCursorAndStandsClearOfTheLineBeingRead) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture());
    s.key(KEY_ALT_D);
    for (int i = 0; i < 8; ++i) s.key(KEY_RIGHT);
    s.snapAtRead("on pi");
    for (int i = 0; i < 12; ++i) s.key(KEY_DOWN);
    s.snapAtRead("low line").key(KEY_ESC);
    RunResult r = s.run(editSession({}));

    const Screen& pi = r.snap("on pi");
    EXPECT_TRUE(cursorOn(pi, 0, 8));
    EXPECT_TRUE(rowHas(pi, LOW_TOP, 9, "64 f:3.14159 "));
    EXPECT_TRUE(rowHas(pi, LOW_TOP, 2, "u:110 s:110  x:6E"));
    EXPECT_TRUE(contains(pi.text(LOW_TOP), "Values at file offset 8 [x8]"));

    // On grid line 12 the window moves to the top of the screen, and the
    // line stays in view.
    const Screen& low = r.snap("low line");
    EXPECT_TRUE(cursorOn(low, 12, 8));
    EXPECT_TRUE(contains(low.text(HIGH_TOP), "Values at file offset 200 [xC8]"));
    EXPECT_TRUE(rowHas(low, HIGH_TOP, 2, "u:200 s:-56  x:C8"));
    EXPECT_EQ(low.text(GRID_TOP_ROW + 12, 1, 3), "\xB3" "0C");
}

// A value read from late in a grid line runs on into the next line; the
// window keeps both lines in view.
TEST(DataInspector, AValueRunningOntoTheNextLineStaysInView) {
    const struct {
        int row;
        int top;
    } cases[] = {{8, LOW_TOP}, {9, LOW_TOP + 1}, {10, HIGH_TOP}};
    for (const auto& c : cases) {
        Scenario s;
        s.writeFile("DATA.BIN", fixture());
        s.key(KEY_ALT_D).snapAtRead("open").key(KEY_ESC);
        RunResult r = s.run(editSession({.row = c.row, .col = 12}));
        const Screen& open = r.snap("open");
        const int offset = c.row * GRID_COLUMNS + 12;
        EXPECT_TRUE(contains(open.text(c.top), "Values at file offset " + std::to_string(offset))) << c.row;
        char next_line[4];
        std::snprintf(next_line, sizeof next_line, "\xB3%02X", c.row + 1);
        EXPECT_EQ(open.text(GRID_TOP_ROW + c.row + 1, 1, 3), next_line) << c.row;
    }
}

// A terminal of 24 rows shows all but the title line: the whole window is
// above it wherever a line and the next leave room, and the title still
// shows under it.
TEST(DataInspector, TheWindowLeavesTheLastRowToTheTitle) {
    for (int row : {0, 8}) {
        Scenario s;
        s.writeFile("DATA.BIN", fixture());
        s.key(KEY_ALT_D).snapAtRead("open").key(KEY_ESC);
        RunResult r = s.run(editSession({.row = row}));
        const Screen& open = r.snap("open");
        EXPECT_TRUE(contains(open.text(SCREEN_ROWS - 2), "Esc: close")) << row;
        EXPECT_TRUE(contains(open.text(SCREEN_ROWS - 1), "Ravelcraft")) << row;
    }
}

TEST(DataInspector, BTurnsTheByteOrderShownFirst) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture());
    s.key(KEY_ALT_D).type("b").snapAtRead("big first").type("B").snapAtRead("little again").key(KEY_ESC);
    RunResult r = s.run(editSession({}));
    const Screen& big = r.snap("big first");
    EXPECT_TRUE(rowHas(big, LOW_TOP, 1, "   Big-endian (shown first) "));
    EXPECT_EQ(big.text(LOW_TOP + 1, 42, 14), "Little-endian ");
    EXPECT_TRUE(rowHas(big, LOW_TOP, 3, "16 u:65279 s:-257   x:FEFF"));
    EXPECT_TRUE(rowHas(r.snap("little again"), LOW_TOP, 1, "Little-endian (shown first)"));
}

TEST(DataInspector, PgDnLeavesTheRecordThroughTheSaveRule) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture());
    s.type("00").key(KEY_ALT_D).key(KEY_PGDN).snap("asked").type("n").key(KEY_ENTER).snapAtRead("record 2").key(KEY_ESC);
    RunResult r = s.run(editSession({.options = OPT_HEX | OPT_CONFIRM}));
    EXPECT_TRUE(contains(r.snap("asked").dump(), "Record may be altered. Save it?"));
    const Screen& next = r.snap("record 2");
    // The values are record 2's own: byte 1 of it is 01h, from the file.
    EXPECT_TRUE(contains(next.text(LOW_TOP), "Values at file offset 257 [x101]"));
    EXPECT_TRUE(rowHas(next, LOW_TOP, 3, "16 u:513 "));
    EXPECT_EQ(s.readFile("DATA.BIN"), fixture());
}

TEST(DataInspector, ValuesReadOnPastTheRecordAndStopAtTheEndOfTheFile) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture(259));
    s.key(KEY_ALT_D).snapAtRead("record end").key(KEY_ESC).key(KEY_PGDN);
    s.keys({KEY_HOME, KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_ALT_D}).snapAtRead("file end");
    s.key(KEY_RIGHT).snapAtRead("past the end").key(KEY_ESC);
    RunResult r = s.run(editSession({.options = OPT_VIEW | OPT_PRINTONLY, .row = 15, .col = 14}));
    // Bytes FE FF of the record, then 00 01 from the next one in the file.
    EXPECT_TRUE(rowHas(r.snap("record end"), HIGH_TOP, 4, "x:0100FFFE"));
    const Screen& end = r.snap("file end");
    EXPECT_TRUE(rowHas(end, LOW_TOP, 2, "8 u:2   s:2    x:02"));
    EXPECT_TRUE(rowHas(end, LOW_TOP, 3, "16 u:n/a   s:n/a    x:n/a "));
    EXPECT_TRUE(rowHas(end, LOW_TOP, 9, "64 f:n/a "));
    // On the zero fill after the last byte no field holds a value, and each
    // says so whole.
    EXPECT_TRUE(rowHas(r.snap("past the end"), LOW_TOP, 2, " 8 u:n/a s:n/a  x:n/a b:n/a      "));
}

// A cursor key that takes the cursor past the last byte warns there, as it
// does with the window closed.
TEST(DataInspector, ACursorKeyPastTheEndOfTheFileWarns) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture(259));
    s.key(KEY_PGDN).keys({KEY_HOME, KEY_HOME, KEY_RIGHT, KEY_RIGHT, KEY_ALT_D, KEY_RIGHT}).snap("moved");
    s.key(KEY_ESC);
    RunResult r = s.run(editSession({.options = OPT_VIEW | OPT_CONFIRM}));
    EXPECT_TRUE(contains(r.snap("moved").dump(), "Cursor is beyond End-Of-File"));
}

TEST(DataInspector, ATypedValueIsWrittenIntoTheRecordInTheOrderShownFirst) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture());
    s.key(KEY_ALT_D).key(KEY_ENTER).type("u32 0x01020304").key(KEY_ENTER).snapAtRead("written");
    s.type("b").key(KEY_RIGHT).key(KEY_RIGHT).key(KEY_RIGHT).key(KEY_RIGHT);
    s.key(KEY_ENTER).type("s16 -2").key(KEY_ENTER).key(KEY_ESC).snap("closed").key(KEY_ALT_V);
    RunResult r = s.run(editSession({}));
    const Screen& written = r.snap("written");
    EXPECT_TRUE(rowHas(written, LOW_TOP, 4, "u:16909060 "));
    EXPECT_EQ(r.snap("closed").text(22, 68, 11), "[*] Changed");
    std::string expected = fixture();
    expected.replace(0, 6, "\x04\x03\x02\x01\xFF\xFE", 6);
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
}

TEST(DataInspector, ATypedValueThatCannotBeWrittenIsRefusedAndChangesNothing) {
    const struct {
        const char* text;
        int col;
        const char* message;
    } cases[] = {
        {"u8 300", 0, "300 is out of range for u8"},
        {"x 5", 0, "Type u8 s8 u16 s16 u32 s32 u64 s64 f32 or f64, then a number"},
        {"u32 1", 14, "The value reaches past the end of the record"},
    };
    for (const auto& c : cases) {
        Scenario s;
        s.writeFile("DATA.BIN", fixture());
        s.key(KEY_ALT_D).key(KEY_ENTER).type(c.text).key(KEY_ENTER).snap("refused");
        s.key(KEY_ESC).key(KEY_ALT_V);
        RunResult r = s.run(editSession({.row = 15, .col = c.col}));
        EXPECT_TRUE(contains(r.snap("refused").dump(), c.message)) << c.text;
        EXPECT_EQ(s.readFile("DATA.BIN"), fixture()) << c.text;
    }
}

}  // namespace

namespace {

// A typed value is one step: one undo takes all its bytes back, and the
// record is then unchanged again.
TEST(DataInspector, OneUndoTakesATypedValueBack) {
    Scenario s;
    s.writeFile("DATA.BIN", fixture());
    s.key(KEY_ALT_D).key(KEY_ENTER).type("u64 0").key(KEY_ENTER).key(KEY_ESC).snap("typed");
    s.key(KEY_ALT_BACKSPACE).snap("undone").key(KEY_ALT_V);
    RunResult r = s.run(editSession({}));
    EXPECT_EQ(hexShown(r.snap("typed"), 0, 7), "00");
    EXPECT_EQ(hexShown(r.snap("undone"), 0, 0), "FE");
    EXPECT_EQ(hexShown(r.snap("undone"), 0, 7), "FF");
    EXPECT_EQ(r.snap("undone").text(22, 68, 11), std::string(11, ' '));
    EXPECT_EQ(s.readFile("DATA.BIN"), fixture());
}

}  // namespace
