// The mouse in the command loop: clicks on bytes, command words and options,
// the read throttle, the buttons that do nothing, the Mouse command.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "scenario/commands_session.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"

namespace {

std::string countingRecord() {
    std::string s;
    for (int i = 0; i < RECORD_SIZE; ++i) s += static_cast<char>(i);
    return s;
}

struct ByteClick {
    int row, col;   // text cell clicked
    GridPos cursor; // where the cursor is afterwards
};

void PrintTo(const ByteClick& c, std::ostream* os) { *os << "row " << c.row << " col " << c.col; }

class ByteClicks : public ::testing::TestWithParam<ByteClick> {};

TEST_P(ByteClicks, PutTheCursorOnTheByteOrDoNothing) {
    const ByteClick& c = GetParam();
    Scenario s;
    s.writeFile("DATA.BIN", countingRecord());
    s.click(c.row, c.col).wait(5).snap("clicked");
    RunResult r = s.run(editSession({.options = OPT_HEX, .row = 9, .col = 9}));
    const Screen& shown = r.snap("clicked");
    EXPECT_EQ(highlightedByte(shown), c.cursor);
    int offset = c.cursor.row * 16 + c.cursor.col;
    std::string field = std::to_string(offset) + " [";
    EXPECT_EQ(shown.text(21, 11, static_cast<int>(field.size())), field);
}

constexpr GridPos UNMOVED{9, 9};

INSTANTIATE_TEST_SUITE_P(
    Table, ByteClicks,
    ::testing::Values(ByteClick{5, 30, {3, 8}},   // byte 8, high digit
                      ByteClick{5, 31, {3, 8}},   // byte 8, low digit
                      ByteClick{5, 6, {3, 0}},    // byte 0, low digit
                      ByteClick{5, 27, {3, 7}},   // byte 7, low digit
                      ByteClick{5, 52, {3, 15}},  // byte 15, low digit
                      ByteClick{2, 5, {0, 0}}, ByteClick{17, 51, {15, 15}},
                      ByteClick{5, 56, {3, 0}},   // ASCII pane
                      ByteClick{17, 71, {15, 15}},
                      ByteClick{5, 7, UNMOVED},   // blank between bytes 0 and 1
                      ByteClick{5, 28, UNMOVED},  // the double blank before byte 8
                      ByteClick{5, 29, UNMOVED}, ByteClick{5, 4, UNMOVED},
                      ByteClick{5, 53, UNMOVED},  // divider and line label
                      ByteClick{5, 54, UNMOVED}, ByteClick{5, 55, UNMOVED},
                      ByteClick{5, 72, UNMOVED},  // right border
                      ByteClick{1, 30, UNMOVED},  // column header
                      ByteClick{18, 30, UNMOVED}));

// Which cells are command words, checkboxes and radio buttons.
TEST(ClickAreas, CommandWordsAndOptions) {
    struct Area {
        int row, first_col, last_col;
        KeyCode key;
    };
    const Area areas[] = {
        {3, 73, 79, KEY_ALT_M},  {5, 73, 79, KEY_ALT_F},  {6, 73, 79, KEY_ALT_L},
        {7, 73, 79, KEY_ALT_P},  {8, 73, 79, KEY_ALT_N},  {9, 73, 79, KEY_ALT_C},
        {10, 73, 79, KEY_ALT_J}, {11, 73, 79, KEY_ALT_S}, {12, 73, 79, KEY_ALT_W},
        {13, 73, 79, KEY_ALT_Q}, {14, 73, 79, KEY_ALT_V}, {15, 73, 79, KEY_ALT_G},
        {16, 73, 79, KEY_ALT_H}, {19, 53, 65, KEY_ALT_O}, {20, 53, 65, KEY_ALT_U},
        {21, 53, 65, KEY_ALT_T}, {22, 53, 65, KEY_ALT_R}, {19, 68, 76, KEY_ALT_A},
        {20, 68, 76, KEY_ALT_X}, {21, 68, 76, KEY_ALT_I},
    };
    for (const Area& a : areas) {
        EXPECT_EQ(clickedCommand(a.row, a.first_col), a.key) << a.row << "," << a.first_col;
        EXPECT_EQ(clickedCommand(a.row, a.last_col), a.key) << a.row << "," << a.last_col;
        EXPECT_EQ(clickedCommand(a.row, a.first_col - 1), KEY_NONE) << a.row;
        if (a.last_col < 79) {
            EXPECT_EQ(clickedCommand(a.row, a.last_col + 1), KEY_NONE) << a.row;
        }
    }
    const int misses[][2] = {{4, 75}, {17, 75}, {2, 75}, {23, 55}, {23, 70}, {22, 70}, {18, 75}};
    for (const auto& m : misses) EXPECT_EQ(clickedCommand(m[0], m[1]), KEY_NONE) << m[0];
}

// A click on a word or an option runs its command like the Alt key.
TEST(MouseCommands, ClicksRunTheCommands) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecord());
    s.click(20, 70).wait(25).snap("hex chosen");
    s.click(19, 60).wait(25).snap("printonly off");
    s.click(13, 75).wait(25);  // Quit: the loop ends
    RunResult r = s.run(editSession({.options = OPTIONS_INITIAL}));
    EXPECT_EQ(r.end, RunResult::End::RETURNED);
    const Screen& hex = r.snap("hex chosen");
    EXPECT_TRUE(showsPicture(hex, 20, 68, {"[■]", "[ ]"}));
    EXPECT_EQ(hex.attr(2, 8), 0x70);  // the hex pane is the edited one now
    const Screen& printable = r.snap("printonly off");
    EXPECT_TRUE(showsPicture(printable, 19, 53, {"[ ] PrintOnly"}));
    EXPECT_EQ(printable.ch(2, 56), '.');  // byte 00h as PrintOnly off shows it
}

// Holding the left button repeats a command at most every 20 hundredths.
TEST(MouseCommands, AHeldButtonRepeatsFiveTimesASecond) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecord());
    s.wait(50).mouse(19, 60, 1);
    constexpr int SNAPS = 20;  // one second, in steps of 5 hundredths
    for (int i = 0; i < SNAPS; ++i) s.wait(5).snap("held");
    s.mouse(19, 60, 0);
    for (int i = 0; i < 10; ++i) s.wait(5).snap("released");
    RunResult r = s.run(editSession({}));
    int toggles = 0, after_release = 0;
    uint8_t mark = 0xFB;  // √: PrintOnly starts on
    uint32_t last_toggle = 0;
    for (size_t i = 0; i < r.snaps.size(); ++i) {
        uint8_t now = r.snaps[i].second.ch(19, 54);
        if (now == mark) continue;
        mark = now;
        if (r.snaps[i].first == "released") {
            ++after_release;
            continue;
        }
        if (toggles > 0) {
            EXPECT_GE(r.snap_clocks[i] - last_toggle, 20u);
        }
        last_toggle = r.snap_clocks[i];
        ++toggles;
    }
    EXPECT_GE(toggles, 4);
    EXPECT_LE(toggles, 5);
    EXPECT_LE(after_release, 1);  // at most the snap just before the release
}

TEST(MouseCommands, OtherButtonsDoNothing) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecord());
    s.mouse(20, 70, 2).wait(25).mouse(20, 70, 0).wait(25);
    s.mouse(20, 70, 3).wait(25).mouse(20, 70, 0).wait(25);
    s.mouse(5, 30, 4).wait(25).mouse(5, 30, 0).wait(25).snap("after");
    RunResult r = s.run(editSession({}));
    const Screen& after = r.snap("after");
    EXPECT_TRUE(showsPicture(after, 20, 68, {"[ ]", "[■]"}));  // still View
    EXPECT_EQ(highlightedByte(after), (GridPos{0, 0}));
}

TEST(MouseCommands, TheMouseCommandSwitchesClicksOffAndOn) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecord());
    s.click(3, 75).wait(25);  // the Mouse word: off
    s.click(20, 70).wait(25).snap("ignored");
    s.key(KEY_ALT_M).click(20, 70).wait(25).snap("on again");
    RunResult r = s.run(editSession({}));
    EXPECT_TRUE(showsPicture(r.snap("ignored"), 20, 68, {"[ ] Hex"}));
    EXPECT_TRUE(showsPicture(r.snap("on again"), 20, 68, {"[■] Hex"}));
}

TEST(MouseCommands, WithoutADriverClicksAreNeverRead) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecord());
    s.mouseButtons(-1);
    s.click(20, 70).wait(25).key(KEY_ALT_M).click(20, 70).wait(25).snap("after");
    RunResult r = s.run(editSession({}));
    EXPECT_EQ(r.snap("after").ch(20, 69), ' ');
}

}  // namespace

// A click made while a dialog that ignores the mouse is open, or a button
// still held down when it closes, goes to no one: after the dialog the
// record and the cursor are where they were. The clicks aim at the word
// Next and at a byte of the grid under the dialog.
TEST(MouseCommands, ClicksInADialogThatIgnoresTheMouseGoToNoOne) {
    struct Dialog {
        const char* name;
        std::vector<KeyCode> open;
        std::vector<KeyCode> close;
        const char* position = "Position: 1/768";  // where the cursor stays
    };
    const Dialog dialogs[] = {
        {"help", {KEY_ALT_H}, {KEY_ESC}},
        {"ASCII chart", {KEY_QUESTION}, {KEY_ESC}},
        {"conversion", {KEY_SLASH}, {KEY_ESC}},
        {"colour dialog", {KEY_ALT_G}, {KEY_ESC}},
        {"tab list", {KEY_ALT_0}, {KEY_ESC}},
        {"Open prompt", {KEY_ALT_W}, {KEY_ESC}},
        {"Seek prompt", {KEY_ALT_S}, {KEY_ESC}},
        {"Jump prompt", {KEY_ALT_J}, {KEY_ESC}},
        {"question", {KEY_ALT_X, keyForChar('4'), keyForChar('1'), KEY_ALT_F},
         {KEY_ENTER}, "Position: 2/768"},
        {"message", {KEY_ALT_P}, {KEY_ESC}},
    };
    for (const Dialog& d : dialogs) {
        for (bool held : {false, true}) {
            SCOPED_TRACE(std::string(d.name) + (held ? ", held" : ", clicked"));
            Scenario s;
            s.writeFile("DATA.BIN", std::string(3 * RECORD_SIZE, 'a'));
            for (KeyCode k : d.open) s.key(k);
            s.wait(10);
            if (held) {
                s.mouse(8, 75, 1);  // Next, and held there
            } else {
                s.click(8, 75).wait(10).click(5, 31);  // Next, then byte 56
            }
            s.wait(10);
            for (KeyCode k : d.close) s.key(k);
            s.wait(100).snap("closed");
            if (held) s.mouse(8, 75, 0).wait(30).snap("let go");
            RunResult r = s.run(editSession({}));
            const std::string closed = r.snap("closed").dump();
            EXPECT_TRUE(contains(closed, "Record: 1/3")) << closed;
            EXPECT_TRUE(contains(closed, d.position)) << closed;
            if (held) {
                EXPECT_TRUE(contains(r.snap("let go").dump(), "Record: 1/3"));
            }
        }
    }
}
