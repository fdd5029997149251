// Cursor movement and typing as the user does them: keys into the command
// loop, the screen and the edited file afterwards.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

#include "scenario/commands_session.h"
#include "platform/us_keyboard.h"
#include "platform/key_codes.h"

namespace {

constexpr Attr HILITE = 0x0F;
constexpr Attr BOX = 0x70;

std::string countingBytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>(i & 0xFF);
    return s;
}

// The typical edit: two hex digits replace the byte under the cursor, one
// nibble at a time, and Save writes it into the file.
TEST(Editing, TwoHexDigitsReplaceTheByteAndSaveWritesIt) {
    Scenario s;
    const std::string original = countingBytes(RECORD_SIZE);
    s.writeFile("DATA.BIN", original);
    s.type("4").snap("high nibble").type("1").snap("low nibble").key(KEY_ALT_V).snap("saved");
    RunResult r = s.run(editSession({.options = OPT_HEX | OPT_CONFIRM, .row = 1, .col = 2}));

    const Screen& high = r.snap("high nibble");
    EXPECT_EQ(hexShown(high, 1, 2), "42");  // byte 12h: high nibble now 4
    EXPECT_EQ(highlightedByte(high), (GridPos{1, 2}));
    EXPECT_EQ(high.text(22, 68, 11), "[*] Changed");
    EXPECT_EQ(high.attr(22, 68), HILITE);

    const Screen& low = r.snap("low nibble");
    EXPECT_EQ(hexShown(low, 1, 2), "41");
    EXPECT_EQ(low.ch(3, 56 + 2), 'A');
    EXPECT_EQ(highlightedByte(low), (GridPos{1, 3}));

    EXPECT_EQ(r.snap("saved").text(22, 68, 11), std::string(11, ' '));
    std::string expected = original;
    expected[18] = 0x41;
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
}

struct TypingCase {
    const char* name;
    OptionFlags options;
    int row, col;
    std::vector<uint16_t> keys;
    uint8_t byte_after;  // the byte at (row, col) afterwards
    GridPos cursor_after;
    uint32_t beeps;
};

void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, ChangesTheByteUnderTheCursor) {
    const TypingCase& c = GetParam();
    Scenario s;
    std::string bytes(RECORD_SIZE, '\x37');
    s.writeFile("DATA.BIN", bytes);
    for (uint16_t k : c.keys) s.key(k);
    s.snap("typed");
    RunResult r = s.run(editSession({.options = c.options, .row = c.row, .col = c.col}));
    const Screen& shown = r.snap("typed");
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", c.byte_after);
    EXPECT_EQ(hexShown(shown, c.row, c.col), hex);
    EXPECT_EQ(highlightedByte(shown), c.cursor_after);
    bool changed = c.byte_after != 0x37;
    EXPECT_EQ(shown.text(22, 68, 11), changed ? "[*] Changed" : std::string(11, ' '));
    EXPECT_EQ(r.beeps, c.beeps);
}

// The key that types a character.
uint16_t K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

constexpr OptionFlags HEX = OPT_HEX | OPT_CONFIRM;
constexpr OptionFlags ASCII = OPT_ASCII | OPT_CONFIRM;

INSTANTIATE_TEST_SUITE_P(
    Cases, Typing,
    ::testing::Values(
        TypingCase{"hex_high_nibble_stays", HEX, 0, 0, {K('A')}, 0xA7, {0, 0}, 0},
        TypingCase{"hex_low_nibble_moves", HEX, 0, 0, {K('A'), K('b')}, 0xAB, {0, 1}, 0},
        TypingCase{"hex_end_of_line_goes_down", HEX, 6, 15, {K('1'), K('2')}, 0x12, {7, 0}, 0},
        TypingCase{"hex_last_byte_stays_and_beeps", HEX, 15, 15, {K('1'), K('2')}, 0x12,
                   {15, 15}, 1},
        TypingCase{"hex_last_byte_overwritten", HEX, 15, 15, {K('1'), K('2'), K('3')}, 0x32,
                   {15, 15}, 1},
        TypingCase{"hex_last_byte_quiet", HEX | OPT_QUIET, 15, 15, {K('1'), K('2')}, 0x12,
                   {15, 15}, 0},
        TypingCase{"hex_ignores_other_letters", HEX, 2, 2, {K('g'), K(' ')}, 0x37,
                   {2, 2}, 0},
        TypingCase{"ascii_stores_and_moves", ASCII, 3, 15, {K('x')}, 0x78, {4, 0}, 0},
        TypingCase{"ascii_last_byte_beeps", ASCII, 15, 15, {K('a'), K('b')}, 0x62, {15, 15}, 2},
        TypingCase{"ascii_ignores_control_and_high_bytes", ASCII, 1, 1,
                   {0x1E01 /* Ctrl-A */, 0x00E9, 0x0080, KEY_ALT_K, KEY_ESC, KEY_ENTER, KEY_TAB,
                    KEY_BACKSPACE},
                   0x37, {1, 1}, 0},
        TypingCase{"ascii_slash_keys_are_commands", ASCII, 1, 1, {KEY_SLASH, KEY_ESC, KEY_QUESTION, KEY_ESC}, 0x37,
                   {1, 1}, 0},
        // The first key brings up the hint on how to edit (its beep), Esc
        // closes it, and the rest are typed in the same record.
        TypingCase{"view_types_nothing", OPT_VIEW | OPT_CONFIRM, 1, 1,
                   {K('4'), KEY_ESC, K('A'), K('a')}, 0x37, {1, 1}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// On a partial last record the zeros after the end can be reached but not
// typed over, and every cursor move there warns.
TEST(Editing, BeyondTheEndOfAPartialRecordNothingIsTyped) {
    const std::string warning = "Cursor is beyond End-Of-File";
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "Confirm set" : "Confirm clear");
        Scenario s;
        const std::string original = countingBytes(300);
        s.writeFile("DATA.BIN", original);
        s.snap("record 2")
            .type("FF")  // the last byte; the cursor moves on beyond the end
            .snap("last byte typed")
            .wait(500)
            .type("4")
            .key(KEY_RIGHT)
            .snap("moved on")
            .wait(500)
            .type("5")
            .key(KEY_LEFT)
            .snap("moved back")
            .wait(500)
            .key(KEY_ALT_V);
        OptionFlags opts = OPT_HEX | OPT_PRINTONLY | (confirm ? OPT_CONFIRM : 0);
        RunResult r = s.run(editSession({.options = opts, .record = 2, .row = 2, .col = 11}));

        const Screen& start = r.snap("record 2");
        EXPECT_EQ(start.text(20, 11, 6), "2/2   ");
        EXPECT_EQ(start.text(4, 5, 48), "20 21 22 23 24 25 26 27  28 29 2A 2B 00 00 00 00");
        EXPECT_EQ(start.text(5, 5, 48), "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00");
        EXPECT_EQ(start.text(4, 56, 16), " !\"#$%&'()*+    ");
        EXPECT_EQ(start.text(22, 11, 10), "300/300   ");

        const Screen& typed = r.snap("last byte typed");
        EXPECT_EQ(hexShown(typed, 2, 11), "FF");
        EXPECT_EQ(highlightedByte(typed), (GridPos{2, 12}));
        // The status follows the cursor beyond the end, warning and all.
        EXPECT_EQ(typed.text(22, 11, 10), "301/300   ");
        EXPECT_EQ(typed.text(11, 26, 28) == warning, confirm);

        for (const char* label : {"moved on", "moved back"}) {
            SCOPED_TRACE(label);
            const Screen& moved = r.snap(label);
            EXPECT_EQ(hexShown(moved, 2, 12), "00");
            EXPECT_EQ(hexShown(moved, 2, 13), "00");
            EXPECT_EQ(moved.text(11, 26, 28) == warning, confirm);
            if (confirm) {
                EXPECT_EQ(moved.attr(11, 26), BOX);
            }
        }
        EXPECT_EQ(r.snap("moved on").text(22, 11, 10), "302/300   ");
        EXPECT_EQ(r.snap("moved back").text(22, 11, 10), "301/300   ");
        // One per status redraw beyond the end: the typed byte, the two moves
        // and the redraw after Save.
        EXPECT_EQ(r.beeps, 4u);

        std::string expected = original;  // saving keeps the length
        expected[299] = '\xFF';
        EXPECT_EQ(s.readFile("DATA.BIN"), expected);
    }
}

// The status fields follow every typed byte, in both panes: the offset of
// the byte now under the cursor and its value, never a stale pair.
TEST(Editing, EveryTypedByteRedrawsTheStatus) {
    Scenario s;
    s.writeFile("DATA.BIN", countingBytes(RECORD_SIZE));
    s.type("a").snap("first").type("b").snap("second").key(KEY_ALT_X).type("4").snap("high nibble");
    s.type("1").snap("low nibble");
    RunResult r = s.run(editSession({.options = ASCII, .row = 2, .col = 0}));
    struct Shown {
        const char* snap;
        const char* offset_field;
    };
    const Shown fields[] = {
        {"first", "33 [x21] = 033 [x21]   "},
        {"second", "34 [x22] = 034 [x22]   "},
        {"high nibble", "34 [x22] = 066 [x42]   "},
        {"low nibble", "35 [x23] = 035 [x23]   "},
    };
    for (const Shown& field : fields) {
        SCOPED_TRACE(field.snap);
        const Screen& shown = r.snap(field.snap);
        EXPECT_EQ(shown.text(21, 11, 23), field.offset_field);
        EXPECT_EQ(shown.text(22, 68, 11), "[*] Changed");
    }
    EXPECT_EQ(highlightedByte(r.snap("second")), (GridPos{2, 2}));
    EXPECT_EQ(hexShown(r.snap("second"), 2, 1), "62");
    EXPECT_EQ(hexShown(r.snap("low nibble"), 2, 2), "41");
}

TEST(Editing, AnEmptyFileTakesNoTypingAndGivesNoWarning) {
    Scenario s;
    s.writeFile("DATA.BIN", "");
    s.key(KEY_RIGHT).type("12").snap("after");
    RunResult r = s.run(editSession({.options = OPT_HEX | OPT_CONFIRM}));
    const Screen& after = r.snap("after");
    EXPECT_EQ(hexShown(after, 0, 1), "00");
    EXPECT_EQ(after.text(22, 68, 11), std::string(11, ' '));
    EXPECT_EQ(after.text(20, 11, 6), "1/0   ");
    EXPECT_EQ(r.beeps, 0u);
}

// After a failed open the editor keeps showing the closed file's record;
// with no file open nothing can be typed into it.
TEST(Editing, WithNoFileOpenNothingIsTyped) {
    Scenario s;
    s.type("41").snap("typed");
    RunResult r = s.run([] {
        stored_colours = DEFAULT_COLOURS;
        activateStoredColours();
        options = OPT_HEX | OPT_CONFIRM;
        editor.file_length = RECORD_SIZE;  // left from the closed file
        editor.record_count = 1;
        editor.record_no = 1;
        initScreen();
        drawMainScreen();
        commandLoop();
    });
    const Screen& typed = r.snap("typed");
    EXPECT_EQ(hexShown(typed, 0, 0), "00");
    EXPECT_EQ(highlightedByte(typed), (GridPos{0, 0}));
    EXPECT_EQ(typed.text(22, 68, 11), std::string(11, ' '));
}

struct MoveCase {
    uint16_t key;
    GridPos from, to;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << "key " << std::hex << c.key; }

class CursorKeys : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorKeys, MoveAndWrap) {
    const MoveCase& c = GetParam();
    Scenario s;
    s.writeFile("DATA.BIN", countingBytes(RECORD_SIZE));
    s.key(c.key).snap("moved");
    RunResult r = s.run(editSession({.options = OPT_HEX, .row = c.from.row, .col = c.from.col}));
    const Screen& moved = r.snap("moved");
    EXPECT_EQ(highlightedByte(moved), c.to);
    // The status fields follow the cursor.
    int offset = c.to.row * 16 + c.to.col;
    char field[32];
    std::snprintf(field, sizeof field, "%d [x%02X] = %03d [x%02X]", offset, offset, offset, offset);
    EXPECT_EQ(moved.text(21, 11, static_cast<int>(std::strlen(field))), field);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CursorKeys,
    ::testing::Values(MoveCase{KEY_RIGHT, {0, 0}, {0, 1}}, MoveCase{KEY_RIGHT, {4, 15}, {5, 0}},
                      MoveCase{KEY_RIGHT_GREY, {15, 15}, {0, 0}},
                      MoveCase{KEY_LEFT, {3, 0}, {2, 15}}, MoveCase{KEY_LEFT_GREY, {0, 0}, {15, 15}},
                      MoveCase{KEY_DOWN, {15, 3}, {0, 4}}, MoveCase{KEY_DOWN_GREY, {15, 15}, {0, 0}},
                      MoveCase{KEY_DOWN, {2, 3}, {3, 3}}, MoveCase{KEY_UP, {0, 5}, {15, 4}},
                      MoveCase{KEY_UP_GREY, {0, 0}, {15, 15}}, MoveCase{KEY_HOME, {5, 7}, {5, 0}},
                      MoveCase{KEY_HOME, {5, 0}, {0, 0}}, MoveCase{KEY_END, {5, 7}, {5, 15}},
                      MoveCase{KEY_END, {5, 15}, {15, 15}}));

// A cursor key starts the next hex digit in the high nibble again; a click
// on a byte does not.
TEST(Editing, CursorKeysResetTheNibbleAndClicksKeepIt) {
    Scenario s;
    s.writeFile("DATA.BIN", countingBytes(RECORD_SIZE));
    s.type("4").key(KEY_RIGHT).key(KEY_LEFT).type("5").snap("after keys");
    s.key(KEY_HOME).type("9").click(5, 31).wait(5).type("7").snap("after click");
    RunResult r = s.run(editSession({.options = OPT_HEX, .row = 0, .col = 3}));
    EXPECT_EQ(hexShown(r.snap("after keys"), 0, 3), "53");
    const Screen& clicked = r.snap("after click");
    EXPECT_EQ(hexShown(clicked, 0, 0), "90");
    EXPECT_EQ(hexShown(clicked, 3, 8), "37");  // 38h with its low nibble typed
    EXPECT_EQ(highlightedByte(clicked), (GridPos{3, 9}));
}

}  // namespace

namespace {

// Pasted text is typing in the Hex and Ascii panes and nothing in View: the
// characters that are commands when typed (the chart's ?, the conversion's
// /) are typed as any other, and no dialog opens.
TEST(Editing, APasteIsTypingOnlyNeverACommand) {
    const struct {
        const char* what;
        OptionFlags options;
        const char* pasted;
        std::string first_bytes;
        int cursor_col;
    } cases[] = {
        {"Ascii", OPT_ASCII | OPT_CONFIRM, "a?/b", "a?/b", 4},
        {"Hex", OPT_HEX | OPT_CONFIRM, "4?1/ 4 2", "\x41\x42\x37\x37", 2},
        {"View", OPT_VIEW | OPT_CONFIRM, "41?/", "\x37\x37\x37\x37", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.writeFile("DATA.BIN", std::string(RECORD_SIZE, '\x37'));
        s.paste(c.pasted).snap("pasted").key(KEY_ALT_V);
        RunResult r = s.run(editSession({.options = c.options}));
        // No window covers the grid, and the cursor went on with the typing.
        EXPECT_EQ(highlightedByte(r.snap("pasted")), (GridPos{0, c.cursor_col}));
        EXPECT_EQ(s.readFile("DATA.BIN").substr(0, 4), c.first_bytes);
    }
}

}  // namespace
