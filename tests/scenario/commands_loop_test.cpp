// The command loop's key table: option toggles and their marks, the edit
// block, Quit with its question, the full-screen dialogs, tabs, and which
// commands start the next hex digit in the high nibble.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "scenario/commands_session.h"
#include "platform/us_keyboard.h"
#include "tabs/tabs.h"
#include "platform/key_codes.h"

namespace {

constexpr Attr NORMAL = 0x07;
constexpr Attr HILITE = 0x0F;

uint16_t K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

struct Marks {
    bool printonly, autosave, quiet, confirm;
    int radio_row;
};

void expectMarks(const Screen& s, const Marks& m) {
    auto box = [](bool on, const char* mark) { return std::string("[") + (on ? mark : " ") + "]"; };
    EXPECT_TRUE(showsPicture(s, 19, 53, {
        box(m.printonly, "√") + " PrintOnly  " + box(m.radio_row == 19, "■") + " Ascii",
        box(m.autosave, "√") + " AutoSave   " + box(m.radio_row == 20, "■") + " Hex",
        box(m.quiet, "√") + " Quiet      " + box(m.radio_row == 21, "■") + " View",
        box(m.confirm, "√") + " Confirm",
    }));
    const std::pair<int, bool> checks[] = {
        {19, m.printonly}, {20, m.autosave}, {21, m.quiet}, {22, m.confirm}};
    for (const auto& [row, on] : checks)
        EXPECT_EQ(s.attr(row, 54), on ? HILITE : NORMAL) << "checkbox row " << row;
    for (int row = 19; row <= 21; ++row)
        EXPECT_EQ(s.attr(row, 69), row == m.radio_row ? HILITE : NORMAL) << "radio row " << row;
}

TEST(OptionKeys, EachKeyMovesItsMark) {
    struct Step {
        const char* label;
        KeyCode key;
        Marks marks;
    };
    const Step steps[] = {
        {"initial", KEY_NONE, {true, false, false, true, 21}},
        {"Alt-O", KEY_ALT_O, {false, false, false, true, 21}},
        {"Alt-U", KEY_ALT_U, {false, true, false, true, 21}},
        {"Alt-T", KEY_ALT_T, {false, true, true, true, 21}},
        {"Alt-R", KEY_ALT_R, {false, true, true, false, 21}},
        {"Alt-X", KEY_ALT_X, {false, true, true, false, 20}},
        {"Alt-A", KEY_ALT_A, {false, true, true, false, 19}},
        {"Alt-A again", KEY_ALT_A, {false, true, true, false, 19}},
        {"Alt-I", KEY_ALT_I, {false, true, true, false, 21}},
        {"Alt-O back", KEY_ALT_O, {true, true, true, false, 21}},
        {"Alt-U back", KEY_ALT_U, {true, false, true, false, 21}},
        {"Alt-T back", KEY_ALT_T, {true, false, false, false, 21}},
        {"Alt-R back", KEY_ALT_R, {true, false, false, true, 21}},
    };
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, '\x01'));
    for (const Step& step : steps) {
        if (step.key != KEY_NONE) s.key(step.key);
        s.snap(step.label);
    }
    s.key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.row = 5, .after = [] { probe(std::to_string(options)); }}));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        expectMarks(r.snap(step.label), step.marks);
    }
    EXPECT_EQ(r.probe, std::to_string(0x0019));
    // Alt-O redraws the ASCII pane: byte 01h as a blank, then as its glyph.
    EXPECT_EQ(r.snap("initial").ch(2, 56), ' ');
    EXPECT_TRUE(showsPicture(r.snap("Alt-O"), 2, 56, {"☺"}));
    // The edit block decides which pane is drawn for editing.
    EXPECT_EQ(r.snap("Alt-X").attr(2, 56), NORMAL);
    EXPECT_EQ(r.snap("Alt-X").attr(2, 5), 0x70);
    EXPECT_EQ(r.snap("Alt-A").attr(2, 56), 0x70);
    EXPECT_EQ(r.snap("Alt-A").attr(2, 5), NORMAL);
}

// Only the commands that redraw the record view redraw the status fields,
// and so warn again while the cursor stands beyond the end of the file.
TEST(OptionKeys, CheckboxesOtherThanPrintOnlyDoNotRedrawTheRecord) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(300, 'x'));
    s.keys({KEY_ALT_U, KEY_ALT_T, KEY_ALT_R, KEY_ALT_R}).snap("toggled");
    s.key(KEY_ALT_O).snap("printonly");
    OptionFlags opts = OPT_VIEW;  // Confirm clear: warnings beep without a message
    RunResult r = s.run(editSession({.options = opts, .record = 2, .row = 15, .col = 15}));
    EXPECT_EQ(r.beeps, 2u);  // the first drawing and the redraw after Alt-O
    expectMarks(r.snap("toggled"), {false, true, true, false, 21});
}

// Every key and word of the record commands reaches its record, and the
// record view follows with the cursor kept on its grid position.
TEST(RecordKeys, EachKeyReachesItsRecord) {
    struct Step {
        KeyCode key;
        const char* record_field;  // afterwards; its first digit is also each byte of the record
    };
    const Step steps[] = {
        {KEY_PGDN, "2/3   "},      {KEY_ALT_N, "3/3   "},     {KEY_PGUP, "2/3   "},
        {KEY_ALT_P, "1/3   "},     {KEY_CTRL_END, "3/3   "}, {KEY_CTRL_HOME, "1/3   "},
        {KEY_ALT_L, "3/3   "},     {KEY_ALT_F, "1/3   "},
    };
    Scenario s;
    std::string data;
    for (int i = 0; i < 3 * RECORD_SIZE; ++i) data += static_cast<char>(i / RECORD_SIZE + 1);
    s.writeFile("DATA.BIN", data);
    for (const Step& step : steps) s.key(step.key).snap(step.record_field);
    s.click(8, 75).wait(25).snap("clicked Next");
    RunResult r = s.run(editSession({.row = 4, .col = 6}));
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Screen& screen = r.snaps[i].second;
        SCOPED_TRACE(i);
        EXPECT_EQ(screen.text(20, 11, 6), steps[i].record_field);
        char byte[3];
        std::snprintf(byte, sizeof byte, "%02X", steps[i].record_field[0] - '0');
        EXPECT_EQ(hexShown(screen, 0, 0), byte);
        EXPECT_EQ(highlightedByte(screen), (GridPos{4, 6}));
    }
    EXPECT_EQ(r.snap("clicked Next").text(20, 11, 6), "2/3   ");
}

struct QuitCase {
    const char* name;
    bool change;
    OptionFlags extra;
    std::vector<KeyCode> answer;
    bool asks;
    bool saved;
    uint32_t beeps;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class Quit : public ::testing::TestWithParam<QuitCase> {};

TEST_P(Quit, DealsWithTheRecordAndEndsTheLoop) {
    const QuitCase& c = GetParam();
    Scenario s;
    const std::string original(RECORD_SIZE, '\x37');
    s.writeFile("DATA.BIN", original);
    if (c.change) s.type("41");
    s.key(KEY_ALT_Q).snap("quitting");
    for (KeyCode k : c.answer) s.key(k);
    RunResult r = s.run(editSession({.options = static_cast<OptionFlags>(OPT_HEX | c.extra)}));
    EXPECT_EQ(r.end, RunResult::End::RETURNED);
    if (c.asks)
        EXPECT_EQ(r.snap("quitting").text(11, 24, 31), "Record may be altered. Save it?");
    else
        EXPECT_TRUE(r.snaps.empty());  // the loop read nothing after Quit
    std::string expected = original;
    if (c.saved) expected[0] = 0x41;
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
    EXPECT_EQ(r.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Quit,
    ::testing::Values(
        QuitCase{"unchanged_ends_at_once", false, 0, {}, false, false, 0},
        QuitCase{"autosave_saves_without_asking", true, OPT_AUTOSAVE, {}, false, true, 0},
        QuitCase{"yes_saves", true, 0, {K('y'), KEY_ENTER}, true, true, 1},
        QuitCase{"no_leaves_the_file", true, 0, {K('N'), KEY_ENTER}, true, false, 1},
        QuitCase{"esc_leaves_the_file", true, 0, {KEY_ESC}, true, false, 1},
        QuitCase{"quiet_asks_without_a_beep", true, OPT_QUIET, {K('Y'), KEY_ENTER}, true, true,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WholeProgram, EditSaveAndQuitEndsWithStatusZero) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, '\0'));
    s.snap("started").key(KEY_ALT_X).key(KEY_RIGHT).type("7e").key(KEY_ALT_Q).type("Y");
    s.key(KEY_ENTER);
    RunResult r = s.runProgram({"data.bin"});
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 0);
    const Screen& started = r.snap("started");
    EXPECT_EQ(started.text(19, 11, 11), "C:\\DATA.BIN");
    EXPECT_EQ(started.text(24, 31, 16), "Ravelcraft v1.03");
    EXPECT_EQ(started.text(20, 11, 6), "1/1   ");
    std::string expected(RECORD_SIZE, '\0');
    expected[1] = 0x7E;
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
}

// The colour dialog edits the stored colours; the loop then makes them the
// active ones and redraws the whole main screen in them.
TEST(FullScreenDialogs, NewColoursReachTheScreenAfterCnfg) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, '\0'));
    // Esc leaves each dialog once it reads keys.
    s.snap("before").keys({KEY_ALT_G, KEY_ESC}).snap("after colours");
    s.keys({KEY_ALT_H, KEY_ESC}).snap("after help");
    RunResult r = s.run(editSession({.before = [] {
        stored_colours.role[TEXT_NORMAL] = 0x1E;
        stored_colours.role[TEXT_HILIGHT] = 0x1F;
    }}));
    EXPECT_EQ(r.snap("before").attr(23, 40), NORMAL);
    for (const char* label : {"after colours", "after help"}) {
        SCOPED_TRACE(label);
        const Screen& after = r.snap(label);
        EXPECT_EQ(after.attr(23, 40), 0x1E);
        EXPECT_EQ(after.attr(0, 1), 0x1F);
        EXPECT_TRUE(showsPicture(after, 0, 1, {"┌"}));
        EXPECT_EQ(after.text(24, 31, 16), "Ravelcraft v1.03");
        EXPECT_EQ(after.dump().find('\xB0'), std::string::npos);  // no shade left
    }
}

TEST(TabKeys, SettingATabKeepsTheCursorsFilePosition) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(700, '\0'));
    // Esc at the label prompt keeps the default label.
    s.keys({keyAltDigit(3), KEY_ESC, KEY_RIGHT, keyAltDigit(9), KEY_ESC, KEY_ALT_Q});
    RunResult r = s.run(editSession({.record = 2, .row = 2, .col = 5, .after = [] {
        probe(std::to_string(tabTable[2].offset) + " " + std::to_string(tabTable[8].offset));
    }}));
    EXPECT_EQ(r.probe, "293 294");
}

// After a hex digit in the high nibble, a command either starts the next
// digit in the high nibble again or leaves it going into the low one.
struct NibbleCase {
    const char* name;
    KeyCode key;
    bool resets;
};

void PrintTo(const NibbleCase& c, std::ostream* os) { *os << c.name; }

class NibbleAfterCommand : public ::testing::TestWithParam<NibbleCase> {};

TEST_P(NibbleAfterCommand, NextDigit) {
    const NibbleCase& c = GetParam();
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, '\0'));
    // Esc ends the dialog the command opens (x the calculator); without a
    // dialog, an Esc would make the next digit an Alt key.
    const KeyCode opens_dialog[] = {KEY_ALT_J, KEY_ALT_S, KEY_ALT_W, KEY_ALT_G, KEY_ALT_H,
                                    KEY_QUESTION, KEY_SLASH, KEY_ALT_0, keyAltDigit(1),
                                    keyAltDigit(9)};
    s.type("4").key(c.key);
    if (c.key == KEY_ALT_Z)
        s.key(KeyCode{0x2D78});
    else if (std::find(std::begin(opens_dialog), std::end(opens_dialog), c.key) != std::end(opens_dialog))
        s.key(KEY_ESC);
    if (c.key == KEY_ALT_W) s.key(KEY_ESC);  // the save question, then the prompt
    s.type("5").snap("typed");
    // A one-record file with Confirm clear: the record commands stay on the
    // record without a message.
    RunResult r = s.run(editSession({.options = OPT_HEX}));
    const Screen& typed = r.snap("typed");
    const char* shown = c.resets ? "50" : "45";
    if (c.key == KEY_ALT_C) shown = "50";  // Clear wipes the first digit
    EXPECT_EQ(hexShown(typed, 0, 0), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, NibbleAfterCommand,
    ::testing::Values(NibbleCase{"First", KEY_ALT_F, true}, NibbleCase{"CtrlHome", KEY_CTRL_HOME, true},
                      NibbleCase{"Last", KEY_ALT_L, true}, NibbleCase{"CtrlEnd", KEY_CTRL_END, true},
                      NibbleCase{"Prev", KEY_ALT_P, true}, NibbleCase{"PgUp", KEY_PGUP, true},
                      NibbleCase{"Next", KEY_ALT_N, true}, NibbleCase{"PgDn", KEY_PGDN, true},
                      NibbleCase{"Clear", KEY_ALT_C, true}, NibbleCase{"Save", KEY_ALT_V, true},
                      NibbleCase{"Jump", KEY_ALT_J, true}, NibbleCase{"Seek", KEY_ALT_S, true},
                      NibbleCase{"New", KEY_ALT_W, true},
                      NibbleCase{"Hex", KEY_ALT_X, true}, NibbleCase{"PrintOnly", KEY_ALT_O, true},
                      NibbleCase{"AutoSave", KEY_ALT_U, true}, NibbleCase{"Quiet", KEY_ALT_T, true},
                      NibbleCase{"Confirm", KEY_ALT_R, true}, NibbleCase{"Cnfg", KEY_ALT_G, true},
                      NibbleCase{"Help", KEY_ALT_H, true}, NibbleCase{"Mouse", KEY_ALT_M, false},
                      NibbleCase{"Calculator", KEY_ALT_Z, false},
                      NibbleCase{"Chart", KEY_QUESTION, false},
                      NibbleCase{"Conversion", KEY_SLASH, false},
                      NibbleCase{"TabList", KEY_ALT_0, false},
                      NibbleCase{"SetTab1", keyAltDigit(1), false},
                      NibbleCase{"SetTab9", keyAltDigit(9), false},
                      NibbleCase{"Unknown", KEY_F10, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
