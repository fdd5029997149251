// Seek again and backward (F3, Shift-F3), round the end of the file, the
// Seek prompt's settings (any case, direction), and the ?? wildcard, driven
// through the command loop as a user types them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/scenario.h"
#include "platform/key_codes.h"
#include "scenario/commands_session.h"

namespace {

const KeyCode KEY_F3 = keyF(3);
const KeyCode KEY_SHIFT_F3 = keyShiftF(3);

// "needle" at 0, 300, 10238 and 11994 (ending on the last byte).
std::string needleFile() {
    std::string data(12000, '.');
    for (size_t at : {0, 300, 10238, 11994}) data.replace(at, 6, "needle");
    return data;
}

// The Position field: the cursor's byte, counted from 1.
std::string positionShown(const Screen& s) {
    const std::string field = s.text(22, 11, 12);
    return field.substr(0, field.find('/'));
}

bool shows(const Screen& s, const std::string& text) { return contains(s.dump(), text); }

// Each step: the key, then where the cursor is and whether the search said
// it went round the end.
struct Step {
    KeyCode key;
    int64_t lands_on;
    bool wrapped;
};

TEST(SeekAgain, ForwardAndBackwardGoRoundTheFile) {
    const Step steps[] = {
        {KEY_F3, 300, false},         {KEY_F3, 10238, false}, {KEY_F3, 11994, false},
        {KEY_F3, 0, true},            {KEY_SHIFT_F3, 11994, true},
        {KEY_SHIFT_F3, 10238, false}, {KEY_SHIFT_F3, 300, false},
        {KEY_SHIFT_F3, 0, false},     {KEY_SHIFT_F3, 11994, true},
    };
    Scenario s;
    s.writeFile("DATA.BIN", needleFile());
    s.key(KEY_ALT_S).type("needle").key(KEY_ENTER).wait(10).snap("seek");
    // The message after going round is timed: the next key waits for its end.
    for (size_t i = 0; i < std::size(steps); ++i) {
        s.key(steps[i].key).wait(10).snap("step " + std::to_string(i));
        if (steps[i].wrapped) s.wait(600);
    }
    s.wait(600).key(KEY_ALT_Q);
    RunResult r = s.run(editSession({}));
    EXPECT_EQ(positionShown(r.snap("seek")), "1");  // from the first byte, the match there
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Screen& shown = r.snap("step " + std::to_string(i));
        EXPECT_EQ(positionShown(shown), std::to_string(steps[i].lands_on + 1)) << "step " << i;
        EXPECT_EQ(shows(shown, "[needle] found after wrapping"), steps[i].wrapped) << "step " << i;
    }
}

// F3 repeats the last Seek, not the record number a Jump left in the field;
// before any Seek it asks, as Alt-S does, and Shift-F3 asks for a backward
// search.
TEST(SeekAgain, RepeatsTheLastSeekAndAsksWhenThereIsNone) {
    Scenario s;
    s.writeFile("DATA.BIN", needleFile());
    s.key(KEY_SHIFT_F3).snapAtRead("asked").type("needle").key(KEY_ENTER).wait(10).snap("back");
    s.key(KEY_ALT_J).type("2").key(KEY_ENTER).key(KEY_F3).wait(10).snap("again");
    s.wait(600).key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.record = 40, .row = 15, .col = 14}));  // on 10238
    EXPECT_TRUE(shows(r.snap("asked"), "String:"));
    EXPECT_TRUE(shows(r.snap("asked"), "Up/Down: search backward"));
    EXPECT_EQ(positionShown(r.snap("back")), "301");
    EXPECT_EQ(positionShown(r.snap("again")), "10239");  // from 256 + 15 * 16 + 14 = 510
}

// F3 leaves the record by the save rule: declined, the found record is read
// from the file and the changes are gone.
TEST(SeekAgain, OffersToSaveAChangedRecordFirst) {
    Scenario s;
    s.writeFile("DATA.BIN", needleFile());
    s.key(KEY_ALT_S).type("needle").key(KEY_ENTER).wait(10);
    s.keys({KEY_ALT_X, '4' | 0x0500, '1' | 0x0200}).key(KEY_F3).snapAtRead("question");
    s.type("n").key(KEY_ENTER).wait(10).snap("after").key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.options = OPT_CONFIRM}));
    EXPECT_TRUE(shows(r.snap("question"), "Current record may be altered. Save it?"));
    EXPECT_EQ(positionShown(r.snap("after")), "301");
    EXPECT_EQ(s.readFile("DATA.BIN"), needleFile());
}

// Tab checks the any-case box and Up turns the search backward; the text
// typed before and after them is one text.
TEST(SeekPrompt, TabFindsAnyCaseAndUpSearchesBackward) {
    Scenario s;
    s.writeFile("DATA.BIN", needleFile());
    s.key(KEY_ALT_S).type("NEE").key(KEY_TAB).key(KEY_UP).type("DLE").snapAtRead("prompt");
    s.key(KEY_ENTER).wait(10).snap("found").key(KEY_F3).wait(10).snap("again");
    s.wait(600).key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.record = 40, .row = 15, .col = 14}));  // on 10238
    const Screen& prompt = r.snap("prompt");
    EXPECT_EQ(prompt.text(15, 16, 14), "String: NEEDLE");
    EXPECT_EQ(prompt.text(16, 16, 44), "Tab: any case [\xFB]   Up/Down: search backward");
    EXPECT_EQ(positionShown(r.snap("found")), "301");
    EXPECT_EQ(positionShown(r.snap("again")), "10239");  // F3 keeps the case, goes forward
}

// Esc leaves the prompt as it found it, also after Tab or Up went on with
// the editing: the text typed over comes back and the any-case box is as
// it was.
TEST(SeekPrompt, EscAfterTabOrUpPutsTheTextAndTheBoxBack) {
    for (KeyCode setting : {KEY_TAB, KEY_UP}) {
        Scenario s;
        s.writeFile("DATA.BIN", needleFile());
        s.key(KEY_ALT_S).type("needle").key(KEY_ENTER).wait(10);
        s.key(KEY_ALT_S).type("other").key(setting).type("s").key(KEY_ESC);
        s.key(KEY_ALT_S).snapAtRead("again").key(KEY_ESC).key(KEY_F3).wait(10).snap("f3");
        s.wait(600).key(KEY_ALT_Q);
        RunResult r = s.run(editSession({}));
        const Screen& again = r.snap("again");
        EXPECT_EQ(again.text(15, 16, 16), "String: needle  ") << setting;
        EXPECT_EQ(again.text(16, 16, 44), "Tab: any case [ ]   Up/Down: search forward ") << setting;
        EXPECT_EQ(positionShown(r.snap("f3")), "301") << setting;
    }
}

// A ?? in the hex form stands for any byte; text without the any-case box
// keeps its case.
TEST(SeekPrompt, WildcardBytesAndCase) {
    struct { const char* typed; const char* lands_on; } cases[] = {
        {"x6E ?? 65 ?? 6C", "301"},  // n?e?l of "needle"
        {"x?? 65 65", "301"},
        {"x64 ?? ?? 2E", "4"},       // the d of "needle", then "le."
        {"Needle", "2"},             // not found: the cursor stays
    };
    for (const auto& c : cases) {
        Scenario s;
        s.writeFile("DATA.BIN", needleFile());
        s.key(KEY_ALT_S).type(c.typed).key(KEY_ENTER).wait(10).snap("after");
        s.wait(600).key(KEY_ALT_Q);
        RunResult r = s.run(editSession({.col = 1}));
        EXPECT_EQ(positionShown(r.snap("after")), c.lands_on) << c.typed;
    }
}

}  // namespace
