/*
 * Drives the line editor with scripted keys and compares what it leaves behind: the text in the
 * buffer, the key that ended editing, the beeps, the cursor and the cells of the field. Keys are
 * queued before the call, and the editor takes them as if typed. When they run out while it still
 * wants one, script::RunEnded is thrown through it, and the big table uses that to look at an edit
 * in mid-course. The other tests cover the leftover characters in the field, a field placed inside
 * a window, and editing that is taken up again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/us_keyboard.h"
#include "tui/keyboard.h"
#include "tui/cursor.h"
#include "tui/line_editor.h"
#include "unit/tui_fixture.h"

namespace {

// The field of every case, and where the cursor stood before the call.
constexpr int FIELD_ROW = 10;
// The field at row 10, column 20 shares neither row nor column with the entry position at row 20,
// column 5, so a cursor left behind in the field cannot pass for a restored one.
constexpr int FIELD_COL = 20;
constexpr Attr FIELD_ATTR = 0x70;
constexpr int ENTRY_ROW = 20;
constexpr int ENTRY_COL = 5;
constexpr uint16_t ENTRY_SHAPE = 0x2607;  // hidden, as the program keeps it
constexpr uint16_t SHOWN_SHAPE = 0x0607;
constexpr uint16_t INSERT_SHAPE = 0x0007;

// A key that types a character on the US keyboard.
KeyCode K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

// Also the value that ended starts with: when the editor is left by the exception, its return
// value is never assigned and the 0 stays. No key that ends editing may therefore have the code 0.
constexpr KeyCode RAN_OUT = 0;  // the keys ran out while still editing

// One row of the table. The members with defaults come last so that most rows can leave them off.
// The cursor column p is compared only in RAN_OUT rows; the rows that end hold 0 there.
struct Case {
    const char* start;
    CaseMode mode;
    int maxlen;
    std::vector<KeyCode> keys;
    const char* buffer;   // afterwards
    KeyCode ended_by;     // RAN_OUT: still editing after the last key
    int p;                // cursor in the text while still editing
    uint32_t beeps;
    // Needed where Esc puts the buffer back but does not redraw: after x and Esc the buffer is
    // "abc" again while the field still shows "x".
    const char* shown = nullptr;  // the field on screen, when not the buffer
    uint16_t shape = 0;           // while still editing, when not the shown shape
};

// The case modes, short for the table.
constexpr CaseMode UPPER = CaseMode::UPPER;
constexpr CaseMode LOWER = CaseMode::LOWER;
constexpr CaseMode CAPITALISED = CaseMode::CAPITALISED;
constexpr CaseMode AS_TYPED = CaseMode::AS_TYPED;

// The first key is special: x alone gives "x", while End and then x gives "abcx". Home as the
// first key empties the text, so the rows that want the cursor at the start press End first and
// Home second. The cursor begins after the text, so one Left in "abc" puts it at 2. Inserting into
// a full field drops the last character: with maxlen 3, Left, Ins, Z turns "abc" into "abZ".
const Case CASES[] = {
    // The first key keeps the text or types over it.
    {"N", UPPER, 1, {K('y')}, "Y", RAN_OUT, 1, 0},
    {"N", UPPER, 1, {K('y'), K('z'), KEY_ENTER}, "Y", KEY_ENTER, 0, 1},
    {"abc", AS_TYPED, 10, {KEY_ENTER}, "abc", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, K('x'), KEY_ENTER}, "abcx", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {K('x'), KEY_ENTER}, "x", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_HOME, KEY_ENTER}, "", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_PGUP}, "", RAN_OUT, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_BACKSPACE, KEY_ENTER}, "ab", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_RIGHT}, "abc", RAN_OUT, 3, 0},
    {"abc", AS_TYPED, 10, {KEY_LEFT_GREY}, "abc", RAN_OUT, 2, 0},
    {"one two", AS_TYPED, 10, {KEY_CTRL_LEFT}, "one two", RAN_OUT, 4, 0},
    {"abc", AS_TYPED, 10, {K('~'), KEY_ENTER}, "~", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, K('~'), KEY_ENTER}, "abc", KEY_ENTER, 0, 0},
    // Overwrite and insert.
    {"abc", AS_TYPED, 10, {KEY_LEFT, KEY_LEFT, K('X'), KEY_ENTER}, "aXc", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_LEFT, KEY_LEFT, KEY_INS, K('X'), KEY_ENTER}, "aXbc", KEY_ENTER,
     0, 0},
    {"abc", AS_TYPED, 10, {KEY_LEFT, KEY_LEFT, KEY_INS, K('X')}, "aXbc", RAN_OUT, 2, 0,
     nullptr, INSERT_SHAPE},
    {"abc", AS_TYPED, 10, {KEY_LEFT, KEY_INS, KEY_INS}, "abc", RAN_OUT, 2, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_INS, KEY_ENTER}, "abc", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 3, {KEY_LEFT, KEY_INS, K('Z'), KEY_ENTER}, "abZ", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 3, {KEY_END, K('x')}, "abc", RAN_OUT, 3, 1},
    // Esc puts back the text as it was when editing began.
    {"abc", AS_TYPED, 10, {KEY_LEFT, KEY_ESC}, "abc", KEY_ESC, 0, 0},
    {"abc", AS_TYPED, 10, {K('x'), KEY_ESC}, "abc", KEY_ESC, 0, 0, "x"},
    {"abc", AS_TYPED, 10, {KEY_ESC}, "abc", KEY_ESC, 0, 0},
    // Word movement and deletion.
    {"one two three", AS_TYPED, 20, {KEY_END, KEY_CTRL_LEFT}, "one two three", RAN_OUT, 8, 0},
    {"one two three", AS_TYPED, 20, {KEY_END, KEY_CTRL_LEFT, KEY_CTRL_LEFT}, "one two three",
     RAN_OUT, 4, 0},
    {"one two three", AS_TYPED, 20, {KEY_END, KEY_CTRL_LEFT, KEY_CTRL_LEFT, KEY_CTRL_LEFT},
     "one two three", RAN_OUT, 0, 0},
    {"one two three", AS_TYPED, 20,
     {KEY_END, KEY_CTRL_LEFT, KEY_CTRL_LEFT, KEY_CTRL_LEFT, KEY_CTRL_LEFT}, "one two three",
     RAN_OUT, 0, 0},
    {" abc", AS_TYPED, 10, {KEY_END, KEY_CTRL_LEFT}, " abc", RAN_OUT, 0, 0},
    {"one two three", AS_TYPED, 20, {KEY_END, KEY_HOME, KEY_CTRL_RIGHT}, "one two three",
     RAN_OUT, 4, 0},
    {"one two three", AS_TYPED, 20, {KEY_END, KEY_HOME, KEY_CTRL_RIGHT, KEY_CTRL_RIGHT},
     "one two three", RAN_OUT, 8, 0},
    {"one two three", AS_TYPED, 20,
     {KEY_END, KEY_HOME, KEY_CTRL_RIGHT, KEY_CTRL_RIGHT, KEY_CTRL_RIGHT}, "one two three",
     RAN_OUT, 13, 0},
    {"one two", AS_TYPED, 10, {KEY_END, KEY_CTRL_LEFT, KEY_LEFT, KEY_CTRL_RIGHT}, "one two",
     RAN_OUT, 7, 0},
    {"one two three", AS_TYPED, 20, {KEY_END, KEY_HOME, KEY_CTRL_RIGHT, KEY_CTRL_T, KEY_ENTER},
     "one three", KEY_ENTER, 0, 0},
    {"one two three", AS_TYPED, 20,
     {KEY_END, KEY_HOME, KEY_CTRL_RIGHT, KEY_CTRL_END, KEY_ENTER}, "one ", KEY_ENTER, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_CTRL_BACKSPACE}, "", RAN_OUT, 0, 0},
    // Moving and deleting single characters.
    {"abc", AS_TYPED, 10, {KEY_END, KEY_HOME, KEY_BACKSPACE}, "abc", RAN_OUT, 0, 1},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_HOME, KEY_DEL}, "bc", RAN_OUT, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_HOME, KEY_CTRL_G}, "bc", RAN_OUT, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_LEFT, KEY_CTRL_H}, "ac", RAN_OUT, 1, 0},
    {"abc", AS_TYPED, 3, {KEY_END, KEY_DEL}, "abc", RAN_OUT, 3, 0},
    {"abc", AS_TYPED, 10, {KEY_LEFT, KEY_RIGHT_GREY, KEY_RIGHT}, "abc", RAN_OUT, 3, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_HOME, KEY_END}, "abc", RAN_OUT, 3, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_PGDN, KEY_ENTER}, "abc", KEY_ENTER, 0, 0},
    // Case modes.
    {"abc", UPPER, 10, {KEY_ENTER}, "ABC", KEY_ENTER, 0, 0},
    {"abc", UPPER, 10, {KEY_END, K('z'), KEY_ENTER}, "ABCZ", KEY_ENTER, 0, 0},
    {"ABC", LOWER, 10, {KEY_END, K('Q'), KEY_ENTER}, "abcq", KEY_ENTER, 0, 0},
    {"hello world", CAPITALISED, 20, {KEY_ENTER}, "Hello world", KEY_ENTER, 0, 0},
    {"hello world", CAPITALISED, 20, {KEY_END, K('A'), KEY_ENTER}, "Hello worlda", KEY_ENTER,
     0, 0},
    {"hello world", CAPITALISED, 20, {KEY_END, K('A'), KEY_ESC}, "Hello world", KEY_ESC, 0, 0,
     "Hello worlda"},
    {"hello world", CAPITALISED, 20, {K('x'), KEY_ENTER}, "X", KEY_ENTER, 0, 0},
    {"MiXed 1", AS_TYPED, 10, {KEY_END, K('Q'), KEY_ENTER}, "MiXed 1Q", KEY_ENTER, 0, 0},
    // The keys that end editing, in either phase.
    {"abc", AS_TYPED, 10, {keyF(5)}, "abc", keyF(5), 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, K('x'), keyF(5)}, "abcx", keyF(5), 0, 0},
    {"abc", AS_TYPED, 10, {KEY_F10}, "abc", KEY_F10, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_UP}, "abc", KEY_UP, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_UP_GREY}, "abc", KEY_UP_GREY, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_DOWN_GREY}, "abc", KEY_DOWN_GREY, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, KEY_TAB}, "abc", KEY_TAB, 0, 0},
    {"abc", AS_TYPED, 10, {KEY_END, K('d'), KEY_DOWN}, "abcd", KEY_DOWN, 0, 0},
};

using LineEditor = TuiTest;

TEST_F(LineEditor, KeysAgainstBufferReturnedKeyAndCursor) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "\"" << c.start << "\" mode " << static_cast<int>(c.mode)
                                        << " maxlen " << c.maxlen << " keys " << c.keys.size());
        // SetUp runs once for the whole test, not for each row, so the loop makes its own fresh
        // machine. Otherwise a row that ran out of keys would hand its field and cursor on to the
        // next.
        script::reset("/");
        initScreen();
        for (KeyCode k : c.keys) script::key(k);
        // A known shape and place, set after initScreen and just before the call, to be found
        // again once editing has ended.
        setShapeWord(ENTRY_SHAPE);
        setCursor(ENTRY_ROW, ENTRY_COL);
        // Only the difference is compared, so the check does not depend on where the count stood
        // before the row.
        const uint32_t beeps_before = beepCount();

        // Zeroed, so that a stray byte found after the text further down was left there by the
        // editor and not by the stack.
        char buf[81] = {};
        std::strcpy(buf, c.start);
        KeyCode ended = RAN_OUT;
        // The editor works in buf itself, so after the exception the text typed so far can be read
        // there just as after a normal return.
        try {
            ended = editLine(buf, FIELD_ROW, FIELD_COL, c.maxlen, c.mode, FIELD_ATTR);
        } catch (const script::RunEnded&) {
        }

        EXPECT_EQ(std::string(buf), c.buffer);
        // Shortened text must leave no old characters behind its end: typing x over "abc" has to
        // clear bytes 1 and 2 as well. The loop includes index maxlen, the place of the terminator
        // when the field is full.
        for (int i = static_cast<int>(std::strlen(buf)); i <= c.maxlen; ++i)
            EXPECT_EQ(buf[i], '\0') << "byte " << i;
        EXPECT_EQ(ended, c.ended_by);
        EXPECT_EQ(beepCount() - beeps_before, c.beeps);

        int row, col;
        script::cursorPos(&row, &col);
        // Still editing: the cursor stands in the field, p columns from its start. After End and
        // Ctrl-Left in "one two three" p is 8, which is column 28.
        if (ended == RAN_OUT) {
            EXPECT_EQ(row, FIELD_ROW);
            EXPECT_EQ(col, FIELD_COL + c.p);
            EXPECT_EQ(script::cursorShape(), c.shape ? c.shape : SHOWN_SHAPE);
        } else {
            // Ended: place and shape are back as they were on entry, the hidden bit included.
            EXPECT_EQ(row, ENTRY_ROW);
            EXPECT_EQ(col, ENTRY_COL);
            EXPECT_EQ(script::cursorShape(), ENTRY_SHAPE);
        }

        // Cells after the text are expected to hold character 0, not a blank: "abcx" with maxlen
        // 10 is four letters and six zeros. Untouched cells of the fresh screen hold 0 too, so
        // rows in which the field is not redrawn fit the same rule.
        std::string shown(static_cast<size_t>(c.maxlen), '\0');
        const char* expect_shown = c.shown ? c.shown : c.buffer;
        shown.replace(0, std::strlen(expect_shown), expect_shown);
        EXPECT_EQ(textAt(FIELD_ROW, FIELD_COL, c.maxlen), shown);
        for (int i = 0; i < c.maxlen; ++i) EXPECT_EQ(cellAttr(FIELD_ROW, FIELD_COL + i), FIELD_ATTR);
        // The colour must stop at the field's width; this cell still has the attribute of the
        // fresh screen.
        EXPECT_EQ(cellAttr(FIELD_ROW, FIELD_COL + c.maxlen), 0) << "past the field";
    }
}

// The cells after the text keep their characters until the field is redrawn:
// a first key that does nothing leaves them, one that edits or moves redraws.
TEST_F(LineEditor, AtTheStartOnlyTheTextIsWrittenAndTheRestTakesTheColour) {
    // The text is "ab" in a field of six columns over ten digits. In the last row the redraw
    // clears columns 2 to 5, and "6789" lies beyond the field. The literal is split before the 6
    // because "\06" would be read as one octal escape, and the length 10 is given because the
    // string would otherwise end at its first zero.
    struct Case {
        std::vector<KeyCode> keys;
        std::string shown;
    } cases[] = {
        {{KEY_ENTER}, "ab23456789"},
        {{KEY_CTRL_T, KEY_ENTER}, "ab23456789"},
        {{KEY_CTRL_RIGHT, KEY_LEFT, KEY_ENTER}, "ab23456789"},
        {{KEY_RIGHT, KEY_ENTER}, std::string("ab\0\0\0\0" "6789", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size());
        script::reset("/");
        initScreen();
        // Ten digits, four more than the field is wide, so a write past its end would show.
        putText(FIELD_ROW, FIELD_COL, 0, "0123456789", 0x07);
        for (KeyCode k : c.keys) script::key(k);
        char buf[11] = "ab";
        editLine(buf, FIELD_ROW, FIELD_COL, 6, CaseMode::AS_TYPED, FIELD_ATTR);
        EXPECT_EQ(textAt(FIELD_ROW, FIELD_COL, 10), c.shown);
        // Column 5 is the last of the field and takes its colour although the digit there may
        // stay; column 6 keeps the old one.
        EXPECT_EQ(cellAttr(FIELD_ROW, FIELD_COL + 5), FIELD_ATTR);
        EXPECT_EQ(cellAttr(FIELD_ROW, FIELD_COL + 6), 0x07);
    }
}

// Row 2, column 8 counts from the window's top left corner at 9, 14, so the field begins at 11, 22
// and its five columns end at 26. The buffer has room for those five characters and the
// terminator.
TEST_F(LineEditor, WindEditPlacesTheFieldInsideTheWindow) {
    Window* W = openWind(9, 14, 13, 64, 0x70, BOX_DOUBLE, "");
    script::key(K('k'));
    script::key(KEY_ENTER);
    char buf[6] = "";
    EXPECT_EQ(windEdit(W, buf, 2, 8, 5, CaseMode::UPPER, 0x07), KEY_ENTER);
    EXPECT_STREQ(buf, "K");
    EXPECT_EQ(cellChar(11, 22), 'K');
    EXPECT_EQ(cellAttr(11, 26), 0x07);
    hideWind(W);
    freeWind(W);
}

}  // namespace

namespace {

// Editing that goes on after the caller acted on the ending key: the first
// key edits the text rather than typing over it, and the cursor starts
// after the text.
TEST_F(LineEditor, EditingThatGoesOnKeepsTheText) {
    // The same keys given to editLine would have other results: x would replace the text and leave
    // "x", and Home would empty it.
    const struct {
        std::vector<KeyCode> keys;
        const char* buffer;
        KeyCode ended_by;
    } cases[] = {
        {{K('x'), KEY_ENTER}, "abcx", KEY_ENTER},
        {{KEY_BACKSPACE, KEY_TAB}, "ab", KEY_TAB},
        {{KEY_HOME, K('x'), KEY_ENTER}, "xbc", KEY_ENTER},  // over the a, as later keys type
    };
    for (const auto& c : cases) {
        script::reset("/");
        initScreen();
        for (KeyCode k : c.keys) script::key(k);
        char buf[11] = "abc";
        const KeyCode ended = editLineOn(buf, FIELD_ROW, FIELD_COL, 10, AS_TYPED, FIELD_ATTR);
        EXPECT_STREQ(buf, c.buffer);
        EXPECT_EQ(ended, c.ended_by);
    }
}

}  // namespace
