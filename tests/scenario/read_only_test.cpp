// A file that can be read but not written opens for viewing: reading works,
// changing is refused with a sound and a message, and the File field says so.
#include <gtest/gtest.h>

#include <string>

#include "harness/scenario.h"
#include "platform/key_codes.h"

namespace {

// First line of the refusal, on row 11 of the screen. The system's reason follows on row 12.
constexpr const char* REFUSAL = "File is read-only";

// 300 bytes: record 1 of 'a', record 2 of 44 'b'.
std::string twoRecords() { return std::string(256, 'a') + std::string(44, 'b'); }

// Opening and paging must work without a sound, since a beep is kept for a refused change. The
// field is 41 cells wide: 11 for the name, 12 for the mark with its blank, and 18 left empty.
TEST(ReadOnly, OpensForViewingAndSaysSoInTheFileField) {
    Scenario s;
    s.writeFile("data.bin", twoRecords());
    s.refuseWriting("C:\\DATA.BIN");
    s.snap("main").key(KEY_PGDN).snap("next").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    const Screen& main = r.snap("main");
    EXPECT_EQ(main.text(19, 11, 41), "C:\\DATA.BIN [Read-only]" + std::string(18, ' '));
    EXPECT_EQ(main.text(20, 11, 6), "1/2   ");
    EXPECT_EQ(main.text(2, 56, 16), std::string(16, 'a'));
    EXPECT_EQ(r.snap("next").text(20, 11, 6), "2/2   ");
    EXPECT_EQ(r.snap("next").text(2, 56, 4), "bbbb");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.beeps, 0u);
}

// The keys are sent singly and in order, so a case can switch mode before the key that is refused.
struct Refusal {
    const char* name;
    std::vector<uint16_t> keys;  // after the file has opened
};

TEST(ReadOnly, TypingClearAndSaveAreRefusedAndChangeNothing) {
    // The first two cases need a mode key before the character. Clear is tried with and without
    // its confirmation, because the refusal must not depend on that question being asked.
    const Refusal cases[] = {
        {"hex digit", {KEY_ALT_X, '4'}},
        {"ascii character", {KEY_ALT_A, 'z'}},
        {"clear", {KEY_ALT_C}},
        {"clear without confirm", {KEY_ALT_R, KEY_ALT_C}},
        {"save", {KEY_ALT_V}},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario s;
        s.writeFile("data.bin", twoRecords());
        s.refuseWriting("C:\\DATA.BIN");
        for (uint16_t k : c.keys) s.key(k);
        // The first snapshot catches the message while it is up. The wait then lets it time out,
        // so the second one shows the untouched record beneath.
        s.snap("refused").wait(600).snap("after").key(KEY_ALT_Q);
        RunResult r = s.runProgram({"data.bin"});
        const Screen& refused = r.snap("refused");
        EXPECT_TRUE(contains(refused.text(11), REFUSAL)) << refused.dump();
        EXPECT_TRUE(contains(refused.text(12), "Read-only file system")) << refused.dump();
        EXPECT_EQ(refused.text(22, 68, 11), std::string(11, ' '));  // never Changed
        const Screen& after = r.snap("after");
        EXPECT_FALSE(contains(after.dump(), REFUSAL)) << after.dump();
        EXPECT_EQ(after.text(2, 56, 16), std::string(16, 'a'));
        // One beep in total means the mode keys before the refused one make no sound.
        EXPECT_EQ(r.beeps, 1u);
        EXPECT_EQ(s.readFile("data.bin"), twoRecords());
    }
}

TEST(ReadOnly, QuietRefusesWithoutTheSound) {
    Scenario s;
    s.writeFile("data.bin", twoRecords());
    s.refuseWriting("C:\\DATA.BIN");
    s.key(KEY_ALT_T).key(KEY_ALT_V).snap("refused").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    EXPECT_TRUE(contains(r.snap("refused").text(11), REFUSAL));
    EXPECT_EQ(r.beeps, 0u);
}

// The scenario does not write ravel.cfg, so the program has to produce it. 0x19 is 0x10 + 0x08 +
// 0x01, one bit for each of the three options, and a read-only state stored among the options
// would add another.
TEST(ReadOnly, LeavesTheOptionsAndTheConfigurationAsTheyWere) {
    Scenario s;
    s.writeFile("data.bin", twoRecords());
    s.refuseWriting("C:\\DATA.BIN");
    s.key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    std::string cfg = s.readFile("ravel.cfg");
    ASSERT_EQ(cfg.size(), 115u);
    EXPECT_EQ(static_cast<uint8_t>(cfg[113]), 0x19);  // Confirm, PrintOnly, View
    EXPECT_EQ(cfg[114], 0);
    EXPECT_EQ(r.status, 0);
}

// The read-only state belongs to the open file and has to go when another is opened. The mark
// disappears from the field, the hex digits 4 and 1 make 0x41, which is 'A', and Alt-V writes it
// to open.bin while locked.bin keeps its bytes.
TEST(ReadOnly, TheNextFileOpenedForUpdateCanBeEditedAgain) {
    Scenario s;
    s.writeFile("locked.bin", twoRecords());
    s.writeFile("open.bin", twoRecords());
    s.refuseWriting("C:\\LOCKED.BIN");
    s.key(KEY_ALT_W).type("open.bin").key(KEY_ENTER).snap("open");
    s.keys({KEY_ALT_X, '4', '1', KEY_ALT_V}).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"locked.bin"});
    EXPECT_EQ(r.snap("open").text(19, 11, 41), "C:\\OPEN.BIN" + std::string(30, ' '));
    EXPECT_EQ(s.readFile("open.bin")[0], 'A');
    EXPECT_EQ(s.readFile("locked.bin"), twoRecords());
}

}  // namespace
