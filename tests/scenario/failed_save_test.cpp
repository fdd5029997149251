// A save that fails never costs the user the record: whatever command asked
// for it (a move, a jump, Seek, New, Quit), the changed record stays loaded
// and marked, the cursor stays put and the command is abandoned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/scripted/scripted.h"
#include "platform/us_keyboard.h"
#include "scenario/commands_session.h"
#include "scenario/navigation_fixture.h"
#include "tabs/tabs.h"

namespace {

constexpr int FILE_BYTES = 1000;  // four records, the last one partial
constexpr int TAB_OFFSET = 600;   // in record 3

uint16_t K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

struct SavePath {
    const char* name;
    std::vector<KeyCode> keys;
    bool asks;  // without AutoSave the path asks before it saves
};

const SavePath PATHS[] = {
    {"Save", {KEY_ALT_V}, false},
    {"First", {KEY_ALT_F}, true},
    {"Last", {KEY_ALT_L}, true},
    {"Prev", {KEY_PGUP}, true},
    {"Next", {KEY_PGDN}, true},
    {"Jump", {KEY_ALT_J, K('3'), KEY_ENTER}, true},
    {"Seek", {KEY_ALT_S, K('x'), K('0'), K('3'), KEY_ENTER}, true},
    {"New", {KEY_ALT_W}, true},
    {"Quit", {KEY_ALT_Q}, true},
    {"TabJump", {KEY_ALT_0, K('1')}, true},
};

struct FailedSaveCase {
    const SavePath* path;
    FileStep step;
    bool autosave;  // else the user answers yes
};

std::string caseName(const ::testing::TestParamInfo<FailedSaveCase>& info) {
    const char* steps[] = {"Seek", "Write", "Flush"};
    return std::string(info.param.path->name) + "_" + steps[static_cast<int>(info.param.step)] +
           (info.param.autosave ? "_AutoSave" : "_AnsweredYes");
}

std::vector<FailedSaveCase> allCases() {
    std::vector<FailedSaveCase> cases;
    for (const SavePath& path : PATHS)
        for (FileStep step : {FileStep::SEEK, FileStep::WRITE, FileStep::FLUSH})
            for (bool autosave : {true, false})
                if (autosave || path.asks) cases.push_back({&path, step, autosave});
    return cases;
}

// The screen's rows down to the File field: the grid, the command words and
// whatever window a command might have left open.
std::string gridAndFileField(const Screen& screen) {
    const std::string dump = screen.dump();
    size_t end = 0;
    for (int row = 0; row < 20; ++row) end = dump.find('\n', end) + 1;
    return dump.substr(0, end);
}

class FailedSave : public ::testing::TestWithParam<FailedSaveCase> {};

TEST_P(FailedSave, KeepsTheChangedRecordAndAbandonsTheCommand) {
    const FailedSaveCase& c = GetParam();
    Scenario s;
    const std::string original = numberedRecords(FILE_BYTES);
    s.writeFile("DATA.BIN", original);
    s.type("41").wait(10).snap("before");
    for (KeyCode key : c.path->keys) s.key(key);
    if (!c.autosave) s.type("y").key(KEY_ENTER);
    s.snap("message").wait(600).snap("after");
    // Leave without saving: AutoSave off, then Quit and no.
    if (c.autosave) s.key(KEY_ALT_U);
    s.key(KEY_ALT_Q).type("n").key(KEY_ENTER);

    OptionFlags options = OPT_CONFIRM | OPT_HEX | (c.autosave ? OPT_AUTOSAVE : 0);
    RunResult r = s.run(editSession({
        .options = options,
        .record = 2,
        .row = 3,
        .col = 5,
        .before =
            [step = c.step] {
                tabTable[0].offset = TAB_OFFSET;
                script::failFileStepAt(step, 1);
            },
        .after = [] { probeRecordState(); },
    }));

    EXPECT_EQ(r.end, RunResult::End::RETURNED);
    EXPECT_TRUE(shows(r.snap("message"), "Unable to save record 2")) << r.snap("message").dump();
    // Nothing moved: the record and its frame are as before the command.
    EXPECT_EQ(gridAndFileField(r.snap("after")), gridAndFileField(r.snap("before")));
    EXPECT_EQ(r.snap("after").text(20, 11, 6), "2/4   ");
    EXPECT_EQ(r.snap("after").text(22, 68, 11), "[*] Changed");
    EXPECT_EQ(highlightedByte(r.snap("after")), (GridPos{3, 6}));
    EXPECT_EQ(r.probe, "record=2 changed=1 byte0=2");
    // A failed flush comes after the write; the other two leave the file.
    if (c.step != FileStep::FLUSH) {
        EXPECT_EQ(s.readFile("DATA.BIN"), original);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySavePath, FailedSave, ::testing::ValuesIn(allCases()), caseName);

// The answer no still leaves the record, its changes discarded, as always.
TEST(FailedSaveAnsweredNo, StillDiscardsTheChanges) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(FILE_BYTES));
    s.type("41").key(KEY_PGDN).type("n").key(KEY_ENTER).key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.options = OPT_HEX,
                                     .before = [] { script::failFileStepAt(FileStep::WRITE, 1); },
                                     .after = [] { probeRecordState(); }}));
    EXPECT_EQ(r.probe, "record=2 changed=0 byte0=2");
    EXPECT_EQ(s.readFile("DATA.BIN"), numberedRecords(FILE_BYTES));
}

// A record that could not be read shows zeros that are not the file's bytes:
// the user is told, and a save would write those zeros over the record, so
// it is refused.
TEST(FailedRead, IsReportedAndTheRecordIsNeverSavedOverTheFile) {
    Scenario s;
    const std::string original = numberedRecords(FILE_BYTES);
    s.writeFile("DATA.BIN", original);
    s.key(KEY_PGDN).snap("loaded").wait(600).type("41").key(KEY_ALT_V).snap("saved").wait(600);
    s.key(KEY_ALT_Q).type("n").key(KEY_ENTER);
    RunResult r = s.run(editSession({.options = OPT_HEX,
                                     .before = [] { script::failFileStepAt(FileStep::SEEK, 1); },
                                     .after = [] { probeRecordState(); }}));
    EXPECT_TRUE(shows(r.snap("loaded"), "Unable to read record 2")) << r.snap("loaded").dump();
    EXPECT_TRUE(shows(r.snap("saved"), "Unable to save record 2")) << r.snap("saved").dump();
    EXPECT_EQ(r.probe, "record=2 changed=1 byte0=65");
    EXPECT_TRUE(s.readFile("DATA.BIN") == original) << "the file was written";
}

}  // namespace
