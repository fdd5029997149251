// Another program may write into the record while it is on the screen. A
// save never writes over that change without the user's yes, AutoSave or
// not; the answer no keeps the record, its changes and the file as they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "scenario/commands_session.h"
#include "scenario/navigation_fixture.h"

namespace {

constexpr int FILE_BYTES = 800;
constexpr long OTHER_PROGRAMS_OFFSET = 10;  // in record 1
constexpr char OTHER_PROGRAMS_BYTE = 'Z';
constexpr const char* QUESTION = "C:\\DATA.BIN changed on disk since record 1 was read. Save over it?";

struct ChangedCase {
    const char* name;
    bool autosave;
    std::vector<KeyCode> command;
    bool answers_save_question;  // "Record may be altered" comes first
    const char* answer;
    const char* state_after;  // probeRecordState
};

const ChangedCase CASES[] = {
    {"SaveYes", false, {KEY_ALT_V}, false, "y", "record=1 changed=0 byte0=65"},
    {"SaveNo", false, {KEY_ALT_V}, false, "n", "record=1 changed=1 byte0=65"},
    {"NextAskedYes", false, {KEY_PGDN}, true, "y", "record=2 changed=0 byte0=2"},
    {"NextAskedNo", false, {KEY_PGDN}, true, "n", "record=1 changed=1 byte0=65"},
    {"NextAutoSaveYes", true, {KEY_PGDN}, false, "y", "record=2 changed=0 byte0=2"},
    {"NextAutoSaveNo", true, {KEY_PGDN}, false, "n", "record=1 changed=1 byte0=65"},
};

TEST(ChangedOnDisk, ASaveOverAnotherProgramsChangeWaitsForYes) {
    for (const ChangedCase& c : CASES) {
        Scenario s;
        const std::string original = numberedRecords(FILE_BYTES);
        s.writeFile("DATA.BIN", original);
        const std::string path = s.path("DATA.BIN");
        s.type("41");
        for (KeyCode key : c.command) s.key(key);
        if (c.answers_save_question) s.type("y").key(KEY_ENTER);
        s.snap("question").type(c.answer).key(KEY_ENTER);
        // Leave without saving again: AutoSave off, then Quit and no.
        if (c.autosave) s.key(KEY_ALT_U);
        s.key(KEY_ALT_Q).type("n").key(KEY_ENTER);
        RunResult r = s.run(editSession({
            .options = static_cast<OptionFlags>(OPT_HEX | (c.autosave ? OPT_AUTOSAVE : 0)),
            .before =
                [path] {
                    FILE* other = std::fopen(path.c_str(), "r+b");
                    std::fseek(other, OTHER_PROGRAMS_OFFSET, SEEK_SET);
                    std::fputc(OTHER_PROGRAMS_BYTE, other);
                    std::fclose(other);
                },
            .after = [] { probeRecordState(); },
        }));
        EXPECT_TRUE(shows(r.snap("question"), QUESTION)) << c.name << "\n" << r.snap("question").dump();
        EXPECT_EQ(r.probe, c.state_after) << c.name;
        std::string expected = original;
        const bool saved_over = std::string(c.answer) == "y";
        expected[OTHER_PROGRAMS_OFFSET] = saved_over ? original[OTHER_PROGRAMS_OFFSET] : OTHER_PROGRAMS_BYTE;
        if (saved_over) expected[0] = 'A';
        EXPECT_EQ(s.readFile("DATA.BIN"), expected) << c.name;
    }
}

// The bytes compared are the ones last written: a second save of the same
// record asks nothing.
TEST(ChangedOnDisk, ASecondSaveOfTheSameRecordAsksNothing) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(FILE_BYTES));
    s.type("41").key(KEY_ALT_V).type("42").key(KEY_ALT_V).snap("second").key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.options = OPT_HEX, .after = [] { probeRecordState(); }}));
    EXPECT_FALSE(shows(r.snap("second"), "changed on disk")) << r.snap("second").dump();
    EXPECT_EQ(r.probe, "record=1 changed=0 byte0=65");
    EXPECT_EQ(s.readFile("DATA.BIN").substr(0, 2), "AB");
}

}  // namespace
