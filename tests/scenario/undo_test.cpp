// Undo, redo and Revert as the user does them: keys into the command loop,
// then the record on the screen, the Changed mark and the file's bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "harness/picture.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"
#include "scenario/commands_session.h"

namespace {

constexpr KeyCode UNDO = KEY_ALT_BACKSPACE;
constexpr KeyCode REDO = KEY_CTRL_Y;
constexpr KeyCode REVERT = KEY_ALT_E;
constexpr KeyCode SAVE = KEY_ALT_V;
constexpr KeyCode CLEAR = KEY_ALT_C;
constexpr KeyCode NEXT = KEY_PGDN;
constexpr KeyCode PREV = KEY_PGUP;
constexpr KeyCode VIEW = KEY_ALT_I;
constexpr KeyCode NO = KEY_ENTER;  // the question's answer starts as N

constexpr OptionFlags HEX = OPT_HEX;
constexpr OptionFlags ASCII = OPT_ASCII;
constexpr const char* CHANGED = "[*] Changed";

KeyCode K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

// Two records: 37h throughout the first, 48h throughout the second.
std::string twoRecords() {
    return std::string(RECORD_SIZE, '\x37') + std::string(RECORD_SIZE, '\x48');
}

std::string hexPair(uint8_t a, uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", a, b);
    return text;
}

struct UndoCase {
    const char* name;
    OptionFlags options;
    std::vector<KeyCode> keys;
    const char* shown;  // the first two bytes of the record on the screen
    bool changed;       // "[*] Changed" shown
    const char* saved;  // the first two bytes of the file afterwards
};

void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

class Undo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(Undo, PutsTheRecordAndTheMarkBack) {
    const UndoCase& c = GetParam();
    Scenario s;
    s.writeFile("DATA.BIN", twoRecords());
    for (KeyCode k : c.keys) s.key(k);
    s.snap("done");
    // Quit, answering no should it ask: only saves reach the file.
    s.keys({KEY_ALT_Q, NO});
    RunResult r = s.run(editSession({.options = c.options}));

    const Screen& done = r.snap("done");
    EXPECT_EQ(hexShown(done, 0, 0) + " " + hexShown(done, 0, 1), c.shown);
    EXPECT_EQ(done.text(22, 68, 11), c.changed ? CHANGED : std::string(11, ' '));
    const std::string file = s.readFile("DATA.BIN");
    EXPECT_EQ(hexPair(file[0], file[1]), c.saved);
    EXPECT_EQ(file.substr(2), twoRecords().substr(2));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Undo,
    ::testing::Values(
        UndoCase{"typed_byte", HEX, {K('4'), K('1'), UNDO}, "37 37", false, "37 37"},
        UndoCase{"both_digits_are_one_step", HEX, {K('4'), K('1'), K('4'), K('2'), UNDO},
                 "41 37", true, "37 37"},
        UndoCase{"a_lone_first_digit", HEX, {K('4'), UNDO}, "37 37", false, "37 37"},
        UndoCase{"ascii_characters", ASCII, {K('a'), K('b'), UNDO}, "61 37", true, "37 37"},
        UndoCase{"in_view", HEX, {K('4'), K('1'), VIEW, UNDO}, "37 37", false, "37 37"},
        UndoCase{"redo", HEX, {K('4'), K('1'), UNDO, REDO}, "41 37", true, "37 37"},
        UndoCase{"new_typing_ends_redo", HEX, {K('4'), K('1'), UNDO, K('5'), K('5'), REDO},
                 "55 37", true, "37 37"},
        UndoCase{"clear", HEX, {K('4'), K('1'), CLEAR, UNDO}, "41 37", true, "37 37"},
        UndoCase{"clear_of_the_record_as_read", HEX, {CLEAR, UNDO}, "37 37", false, "37 37"},
        UndoCase{"revert", HEX, {K('4'), K('1'), K('4'), K('2'), REVERT}, "37 37", false,
                 "37 37"},
        UndoCase{"undo_revert", HEX, {K('4'), K('1'), K('4'), K('2'), REVERT, UNDO}, "41 42",
                 true, "37 37"},
        UndoCase{"revert_answered_no", HEX | OPT_CONFIRM, {K('4'), K('1'), REVERT, NO}, "41 37",
                 true, "37 37"},
        UndoCase{"revert_answered_yes", HEX | OPT_CONFIRM,
                 {K('4'), K('1'), REVERT, K('y'), KEY_ENTER}, "37 37", false, "37 37"},
        UndoCase{"past_a_save", HEX, {K('4'), K('1'), SAVE, UNDO}, "37 37", true, "41 37"},
        UndoCase{"past_a_save_saved_again", HEX, {K('4'), K('1'), SAVE, UNDO, SAVE}, "37 37",
                 false, "37 37"},
        // The second save wrote the undone record over the first save's bytes:
        // undo brings those back, as it does after moving away and back.
        UndoCase{"past_a_save_of_an_undone_change", HEX, {K('4'), K('1'), SAVE, UNDO, SAVE, UNDO},
                 "41 37", true, "37 37"},
        UndoCase{"past_a_save_and_redone", HEX, {K('4'), K('1'), SAVE, UNDO, REDO}, "41 37",
                 false, "41 37"},
        UndoCase{"leaving_after_undo_asks_nothing", HEX, {K('4'), K('1'), UNDO, NEXT}, "48 48",
                 false, "37 37"},
        UndoCase{"away_and_back_after_a_save", HEX, {K('4'), K('1'), SAVE, NEXT, PREV, UNDO},
                 "37 37", true, "41 37"},
        UndoCase{"away_unsaved_forgets_the_typing", HEX, {K('4'), K('1'), NEXT, NO, PREV, UNDO},
                 "37 37", false, "37 37"},
        UndoCase{"two_saves_back_one_by_one", HEX,
                 {K('4'), K('1'), SAVE, K('4'), K('2'), SAVE, NEXT, PREV, UNDO, UNDO}, "37 37",
                 true, "41 42"},
        // Quit saves what the undo brought back.
        UndoCase{"autosave", HEX | OPT_AUTOSAVE, {K('4'), K('1'), NEXT, PREV, UNDO}, "37 37",
                 true, "37 37"},
        UndoCase{"autosave_taken_back_by_the_next_autosave", HEX | OPT_AUTOSAVE,
                 {K('4'), K('1'), NEXT, PREV, UNDO, NEXT, PREV}, "37 37", false, "37 37"}),
    [](const auto& info) { return std::string(info.param.name); });

// A save over a byte another program wrote meanwhile overwrote that byte:
// undo brings it back too, as an unsaved change.
TEST(UndoKeys, UndoingASaveOverAnotherProgramsChangeBringsItsBytesBack) {
    Scenario s;
    s.writeFile("DATA.BIN", twoRecords());
    const std::string path = s.path("DATA.BIN");
    s.type("41").key(SAVE).type("y").key(KEY_ENTER);  // yes, save over it
    s.key(UNDO).snap("undone").keys({KEY_ALT_Q, NO});
    RunResult r = s.run(editSession({.options = HEX, .before = [path] {
        FILE* other = std::fopen(path.c_str(), "r+b");
        std::fseek(other, 1, SEEK_SET);
        std::fputc('Z', other);
        std::fclose(other);
    }}));
    const Screen& undone = r.snap("undone");
    EXPECT_EQ(hexShown(undone, 0, 0) + " " + hexShown(undone, 0, 1), "37 5A");
    EXPECT_EQ(undone.text(22, 68, 11), CHANGED);
    const std::string file = s.readFile("DATA.BIN");
    EXPECT_EQ(hexPair(file[0], file[1]), "41 37");
}

// The saves of a file outlast opening another one: back in the first file,
// undo brings back what its save overwrote. The other file has none.
TEST(UndoKeys, AFileOpenedAgainCanUndoItsSaves) {
    Scenario s;
    s.writeFile("DATA.BIN", twoRecords());
    s.writeFile("OTHER.BIN", twoRecords());
    s.type("41").key(SAVE).key(KEY_ALT_W).type("OTHER.BIN").key(KEY_ENTER);
    s.key(UNDO).snap("other").key(KEY_ALT_W).type("DATA.BIN").key(KEY_ENTER);
    s.key(UNDO).snap("back").keys({KEY_ALT_Q, NO});
    RunResult r = s.run(editSession({.options = HEX}));
    EXPECT_EQ(hexShown(r.snap("other"), 0, 0), "37");
    EXPECT_EQ(r.snap("other").text(22, 68, 11), std::string(11, ' '));
    EXPECT_EQ(hexShown(r.snap("back"), 0, 0), "37");
    EXPECT_EQ(r.snap("back").text(22, 68, 11), CHANGED);
    EXPECT_EQ(s.readFile("DATA.BIN")[0], 0x41);
    EXPECT_EQ(s.readFile("OTHER.BIN"), twoRecords());
}

// The saves are kept for the file, however its name was spelled: opened
// from the command line as data.bin and again at the Open prompt, which
// writes DATA.BIN, it is the same file and its save can be undone.
TEST(UndoKeys, AFileOpenedAgainUnderAnotherSpellingCanUndoItsSaves) {
    Scenario s;
    s.writeFile("data.bin", twoRecords());
    s.writeFile("OTHER.BIN", twoRecords());
    s.key(KEY_ALT_X).type("41").key(SAVE).key(KEY_ALT_W).type("other.bin").key(KEY_ENTER);
    s.key(KEY_ALT_W).type("data.bin").key(KEY_ENTER);
    s.key(UNDO).snap("back").key(SAVE).keys({KEY_ALT_Q, NO});
    RunResult r = s.runProgram({"data.bin"});
    EXPECT_EQ(hexShown(r.snap("back"), 0, 0), "37");
    EXPECT_EQ(r.snap("back").text(22, 68, 11), CHANGED);
    EXPECT_EQ(s.readFile("data.bin"), twoRecords());
}

// Undo puts the cursor on the byte it took back; with nothing left it says
// so, as the refusals at the ends of the file do.
TEST(UndoKeys, TheCursorGoesToTheByteAndAnEmptyHistorySaysSo) {
    Scenario s;
    s.writeFile("DATA.BIN", twoRecords());
    s.type("414243").key(UNDO).snap("undone").key(UNDO).key(UNDO).key(UNDO);
    s.snap("nothing").key(KEY_ESC).key(REDO).key(REDO).key(REDO).key(REDO);
    s.snap("nothing again").key(KEY_ESC).keys({KEY_ALT_Q, NO});
    RunResult r = s.run(editSession({.options = HEX | OPT_CONFIRM, .row = 2, .col = 5}));

    EXPECT_EQ(highlightedByte(r.snap("undone")), (GridPos{2, 7}));
    EXPECT_EQ(hexShown(r.snap("undone"), 2, 7), "37");
    EXPECT_TRUE(contains(r.snap("nothing").dump(), "Nothing to undo"));
    EXPECT_EQ(highlightedByte(r.snap("nothing")), (GridPos{2, 5}));
    EXPECT_TRUE(contains(r.snap("nothing again").dump(), "Nothing to redo"));
    EXPECT_EQ(hexShown(r.snap("nothing again"), 2, 7), "43");
    EXPECT_EQ(r.beeps, 3u);  // the two refusals and the question at Quit
}

// Changed bytes in their colour's other intensity, in both panes, the
// cursor byte too; what was read or saved in the plain colours.
TEST(UndoKeys, ChangedBytesStandOutInBothPanesAndTheCursorStaysDistinct) {
    Scenario s;
    s.writeFile("DATA.BIN", twoRecords());
    s.type("41").snap("one byte").type("4").snap("cursor byte changed");
    s.key(UNDO).key(UNDO).snap("undone").type("41").key(SAVE).snap("saved");
    s.keys({KEY_ALT_Q, NO});
    RunResult r = s.run(editSession({.options = HEX}));

    // Hex pane: Text Edit 70h, its bright form 78h, the cursor Cursor Edit
    // 07h and bright 0Fh. ASCII pane: Text Normal 07h and 0Fh, the cursor
    // Cursor Non-Edit 70h and 78h.
    const AttrLegend legend = {{'p', 0x70}, {'P', 0x78}, {'n', 0x07}, {'N', 0x0F}};
    struct { const char* snap; const char* hex; const char* ascii; } views[] = {
        {"one byte", "PP nn pp", "Npn"},
        {"cursor byte changed", "PP NN pp", "NPn"},
        {"undone", "nn pp pp", "pnn"},
        {"saved", "pp nn pp", "npn"},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.snap);
        EXPECT_TRUE(showsColours(r.snap(v.snap), GRID_TOP_ROW, hexColumn[0], {v.hex}, legend));
        EXPECT_TRUE(showsColours(r.snap(v.snap), GRID_TOP_ROW, ASCII_PANE_COL, {v.ascii}, legend));
    }
}

}  // namespace
