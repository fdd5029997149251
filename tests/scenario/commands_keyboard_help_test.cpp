// Help for keyboards without Alt and for users who type at once: Esc as a
// prefix for Alt in the command loop, and the hint that typing in View
// changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"
#include "scenario/commands_session.h"

namespace {

constexpr const char* VIEW_HINT = "View only: Alt-X or Esc X edits in Hex, Alt-A in Ascii";
// Far longer than a terminal takes to send a key's sequence.
constexpr uint32_t LONG_PAUSE = 300;
constexpr uint32_t SETTLE = 10;

KeyCode K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

std::string countingRecords(int records) {
    std::string bytes;
    for (int i = 0; i < records * RECORD_SIZE; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// The screen at the end of an edit session in Hex, after "41" is typed
// over the first byte and then these keys.
Screen afterKeys(const std::vector<KeyCode>& keys, uint32_t pause_after_first = 0) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecords(2));
    s.keys({K('4'), K('1')});
    for (size_t i = 0; i < keys.size(); ++i) {
        s.key(keys[i]);
        if (i == 0 && pause_after_first) s.wait(pause_after_first);
    }
    s.wait(SETTLE);
    return s.run(editSession({.options = OPT_HEX | OPT_CONFIRM})).screen;
}

struct PrefixCase {
    const char* name;
    KeyCode after_esc;
    KeyCode alt;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class EscPrefix : public testing::TestWithParam<PrefixCase> {};

// Esc, a long pause, then the key: the same screen as the Alt key gives,
// and not the one the key alone gives.
TEST_P(EscPrefix, ActsAsAltWithTheNextKey) {
    const PrefixCase& c = GetParam();
    const Screen with_alt = afterKeys({c.alt});
    EXPECT_EQ(afterKeys({KEY_ESC, c.after_esc}, LONG_PAUSE).video, with_alt.video);
    EXPECT_NE(afterKeys({c.after_esc}).video, with_alt.video);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EscPrefix,
    testing::Values(PrefixCase{"letter", K('a'), KEY_ALT_A},  // a is a hex digit alone
                    PrefixCase{"capital_letter", K('N'), KEY_ALT_N},
                    PrefixCase{"digit_sets_a_tab", K('2'), keyAltDigit(2)},
                    PrefixCase{"backspace_undoes", KEY_BACKSPACE, KEY_ALT_BACKSPACE},
                    PrefixCase{"quit", K('q'), KEY_ALT_Q}),
    [](const testing::TestParamInfo<PrefixCase>& info) { return std::string(info.param.name); });

// A second Esc ends the prefix; an Esc that closes a dialog is the
// dialog's. Either way the "a" after it is a hex digit again.
TEST(EscPrefixEnds, OnASecondEscAndInDialogs) {
    const Screen typed_a = afterKeys({K('a')});
    EXPECT_EQ(afterKeys({KEY_ESC, KEY_ESC, K('a')}).video, typed_a.video);
    EXPECT_EQ(afterKeys({KEY_ALT_J, KEY_ESC, K('a')}).video, typed_a.video);
    EXPECT_EQ(afterKeys({KEY_F1, KEY_ESC, K('a')}).video, typed_a.video);
}

// The editor starts in View, where typing changes nothing: the first key
// typed in a record says how to edit, with a beep unless Quiet; more typing
// in the same record goes on without it, and the next record says it again.
TEST(ViewHint, ComesOncePerRecordWithABeepUnlessQuiet) {
    for (bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "Quiet" : "not Quiet");
        Scenario s;
        const std::string file = countingRecords(2);
        s.writeFile("DATA.BIN", file);
        s.key(K('4')).wait(SETTLE).snap("first key");
        s.wait(LONG_PAUSE).snap("after the hint");
        s.keys({K('k'), K(' ')}).wait(SETTLE).snap("typing on");
        s.key(KEY_PGDN).key(K('k')).wait(SETTLE).snap("next record");
        OptionFlags options = OPTIONS_INITIAL | (quiet ? OPT_QUIET : 0);
        RunResult r = s.run(editSession({.options = options}));
        EXPECT_TRUE(contains(r.snap("first key").dump(), VIEW_HINT));
        EXPECT_FALSE(contains(r.snap("after the hint").dump(), VIEW_HINT));
        EXPECT_FALSE(contains(r.snap("typing on").dump(), VIEW_HINT));
        EXPECT_TRUE(contains(r.snap("next record").dump(), VIEW_HINT));
        EXPECT_EQ(r.beeps, quiet ? 0u : 2u);
        EXPECT_EQ(s.readFile("DATA.BIN"), file);
    }
}

// Nothing to edit: a read-only file, or keys that are commands.
TEST(ViewHint, NotForAReadOnlyFileNorForCommandKeys) {
    Scenario s;
    s.writeFile("DATA.BIN", countingRecords(1));
    s.key(K('4')).wait(SETTLE).snap("read-only");
    RunResult r = s.run(editSession({.before = [] { editor.read_only = true; }}));
    EXPECT_FALSE(contains(r.snap("read-only").dump(), VIEW_HINT));
    EXPECT_EQ(r.beeps, 0u);

    Scenario t;
    t.writeFile("DATA.BIN", countingRecords(1));
    t.keys({KEY_ALT_O, KEY_DOWN, K('?'), KEY_ESC}).wait(SETTLE).snap("commands");
    RunResult commands = t.run(editSession({}));
    EXPECT_FALSE(contains(commands.snap("commands").dump(), VIEW_HINT));
    EXPECT_EQ(commands.beeps, 0u);
}

}  // namespace
