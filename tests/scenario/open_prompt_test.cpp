/*
 * Scripts keystrokes against openFilePrompt and checks what the prompt leaves behind. A test
 * queues files, keys and snapshots on a Scenario first, and run() then plays them while its body
 * prepares the editor and calls the prompt. Because the editor is global state, the bodies end by
 * writing it out through probeOpenState, and the test compares that line together with the
 * screens, the beeps and the files on disk. The start-up test goes through runProgram instead, so
 * there the program itself brings up the prompt after a failed open.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/navigation.h"
#include "commands/open_prompt.h"
#include "harness/picture.h"
#include "harness/scenario.h"
#include "platform/key_codes.h"
#include "scenario/navigation_fixture.h"

namespace {

// The box's corner stands at row 9, column 14, so its third line is row 11. "File:" takes columns
// 16 to 20, and after one blank the field begins at 22.
constexpr int PROMPT_ROW = 11;
constexpr int FIELD_COL = 22;

// Inside a scenario body: which file is open and where the editor stands.
void probeOpenState() {
    // Bytes print in decimal, so 0x42 reads as 66 and 0x99 as 153. A cleared file name leaves
    // nothing after the equals sign, as in "name= closed".
    probe(std::string("name=") + editor.file_name + (fileOpen() ? " open" : " closed") +
          " record=" + std::to_string(editor.record_no) + "/" +
          std::to_string(editor.record_count) + " cursor=" + std::to_string(editor.cursor_row) +
          "," + std::to_string(editor.cursor_col) + " changed=" + std::to_string(editor.changed) +
          " byte0=" + std::to_string(editor.record[0]));
}

TEST(OpenPrompt, ShowsTheFieldAndOpensALowerCaseNameInUpperCase) {
    Scenario s;
    s.currentDir("\\WORK");
    s.writeFile("WORK/OLD.BIN", numberedRecords(3 * RECORD_SIZE));
    // 300 bytes make one full record and a short second one, hence record=1/2 in the probe.
    // OLD.BIN has three records, so a count left over from it would show.
    s.writeFile("WORK/data.bin", std::string(300, '\x42'));
    s.snap("empty").type("data.bin").snap("typed").key(KEY_ENTER);
    RunResult r = s.run([] {
        useDefaultColours();
        openForTest("OLD.BIN");
        // Starting on record 2 with the cursor away from the corner makes the reset visible: after
        // the open the probe must read record 1 and cursor 0,0.
        loadRecord(2);
        editor.cursor_row = 3;
        editor.cursor_col = 4;
        openFilePrompt();
        probeOpenState();
    });
    ASSERT_EQ(r.end, RunResult::End::RETURNED);
    EXPECT_EQ(r.probe, "name=C:\\WORK\\DATA.BIN open record=1/2 cursor=0,0 changed=0 byte0=66");

    const Screen& empty = r.snap("empty");
    EXPECT_TRUE(showsPicture(empty, 9, 14, {
        "╔═════════════════════════════════════════════════╗",
        "║                                                 ║",
        "║ File:                                           ║",
        "║                                                 ║",
        "╚═════════════════════════════════════════════════╝",
    }));
    EXPECT_EQ(empty.text(PROMPT_ROW, 16, 5), "File:");
    EXPECT_EQ(empty.attr(PROMPT_ROW, 16), DEFAULT_COLOURS.role[BOX]);
    EXPECT_EQ(empty.attr(PROMPT_ROW, FIELD_COL), DEFAULT_COLOURS.role[BOX_ENTRY]);
    EXPECT_EQ(r.snap("typed").text(PROMPT_ROW, FIELD_COL, 8), "DATA.BIN");
    EXPECT_FALSE(shows(r.screen, "File:")) << "the prompt must be gone";
}

// The save offer is settled before the prompt appears, so Esc cancels just the opening and cannot
// undo the save. Byte 9 is on disk as 0x99, changed is back to 0, and the same file is still open.
// The single beep belongs to the question, since the prompt alone makes none.
TEST(OpenPrompt, EscAfterAnsweringYesKeepsTheSavedRecordAndTheSameFile) {
    Scenario s;
    std::string original = numberedRecords(2 * RECORD_SIZE);
    s.writeFile("DATA.BIN", original);
    s.snap("question").type("y").key(KEY_ENTER).snap("prompt").key(KEY_ESC);
    RunResult r = s.run([] {
        openForTest("DATA.BIN");
        editor.record[9] = 0x99;
        editor.changed = true;
        openFilePrompt();
        probeOpenState();
    });
    EXPECT_TRUE(shows(r.snap("question"), "Record may be altered. Save it?"));
    EXPECT_FALSE(shows(r.snap("question"), "File:")) << "the offer comes before the prompt";
    EXPECT_TRUE(shows(r.snap("prompt"), "File:"));
    EXPECT_EQ(r.probe, "name=C:\\DATA.BIN open record=1/2 cursor=0,0 changed=0 byte0=1");
    std::string expected = original;
    expected[9] = static_cast<char>(0x99);
    EXPECT_EQ(s.readFile("DATA.BIN"), expected);
    EXPECT_EQ(r.beeps, 1u);
}

// Declining the save neither writes the record nor drops it. After Esc the buffer still holds 0x99
// (153) and stays marked as changed, so the edit can still be saved later.
TEST(OpenPrompt, EscAfterAnsweringNoKeepsTheChangesInTheBuffer) {
    Scenario s;
    std::string original = numberedRecords(RECORD_SIZE);
    s.writeFile("DATA.BIN", original);
    s.type("n").key(KEY_ENTER).key(KEY_ESC);
    RunResult r = s.run([] {
        openForTest("DATA.BIN");
        editor.record[0] = 0x99;
        editor.changed = true;
        openFilePrompt();
        probeOpenState();
    });
    EXPECT_EQ(r.probe, "name=C:\\DATA.BIN open record=1/1 cursor=0,0 changed=1 byte0=153");
    EXPECT_EQ(s.readFile("DATA.BIN"), original);
}

TEST(OpenPrompt, UnchangedRecordAsksNoQuestion) {
    Scenario s;
    s.writeFile("DATA.BIN", numberedRecords(RECORD_SIZE));
    s.snap("first").key(KEY_ESC);
    RunResult r = s.run([] {
        openForTest("DATA.BIN");
        openFilePrompt();
    });
    EXPECT_TRUE(shows(r.snap("first"), "File:"));
    EXPECT_FALSE(shows(r.snap("first"), "Save it?"));
    EXPECT_EQ(r.beeps, 0u);
}

// The message is matched as a substring of the screen, so it need not cover the whole line.
struct FailCase {
    const char* what;
    const char* typed;
    const char* message;
};

// The last two cases reach the same directory by different routes: an empty field resolves to the
// current directory, and "..\work" climbs from \WORK to the root and comes back down. Both end as
// C:\WORK, which is a directory and is refused.
const FailCase FAILURES[] = {
    {"no such file", "missing.bin", "Unable to open C:\\WORK\\MISSING.BIN"},
    {"empty field: the current directory", "", "Unable to open C:\\WORK"},
    {"a directory", "..\\work", "Unable to open C:\\WORK"},
};

TEST(OpenPrompt, ANameThatCannotBeOpenedLeavesNoFileOpen) {
    for (const FailCase& c : FAILURES) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.currentDir("\\WORK");
        std::string original = numberedRecords(2 * RECORD_SIZE);
        s.writeFile("WORK/OLD.BIN", original);
        // No key follows the snapshot, so the message has to end by its own time limit. That is
        // what the clock bounds below measure.
        s.type(c.typed).key(KEY_ENTER).snap("message");
        RunResult r = s.run([] {
            openForTest("OLD.BIN");
            loadRecord(2);
            openFilePrompt();
            probeOpenState();
            // Nothing reads or writes the file any more.
            editor.record[0] = 0x55;
            // The record is marked as changed so that saveRecord has a reason to write. If it did,
            // OLD.BIN would differ from the original. The second half of the probe shows the rest:
            // gotoFirst stays on record 2 and clearRecord leaves 0x55 (85) in place.
            editor.changed = true;
            saveRecord();
            gotoFirst();
            clearRecord();
            probe(" | ");
            probeOpenState();
        });
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        const Screen& message = r.snap("message");
        EXPECT_TRUE(shows(message, c.message)) << message.dump();
        EXPECT_TRUE(shows(message, "File:")) << "shown over the prompt";
        // Three seconds as the message box counts them.
        EXPECT_GE(r.clock, 400u);
        EXPECT_LE(r.clock, 510u);
        EXPECT_EQ(r.beeps, 1u);
        // The previous file's lengths, record and cursor stay as they were.
        EXPECT_EQ(r.probe,
                  "name= closed record=2/2 cursor=0,0 changed=0 byte0=2 | "
                  "name= closed record=2/2 cursor=0,0 changed=1 byte0=85");
        EXPECT_EQ(s.readFile("WORK/OLD.BIN"), original);
        EXPECT_FALSE(shows(r.screen, "Unable to open"));
    }
}

// The current directory was removed under the program: a name that counts
// from it names no file (the root is not a stand-in), a full path still opens.
TEST(OpenPrompt, WithTheCurrentDirectoryGoneOnlyAFullPathOpens) {
    // With no directory to count from, the name is shown without a backslash after "C:". The blank
    // ending the second message checks that nothing follows the drive.
    const FailCase cases[] = {
        {"a relative name", "etc/hostname", "Unable to open C:ETC/HOSTNAME"},
        {"the empty field", "", "Unable to open C: "},
        {"a name on the drive", "c:hostname", "Unable to open C:HOSTNAME"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.currentDir("");
        // Both names exist below the root, so a fallback to the root would open them and the case
        // would fail.
        s.writeFile("etc/hostname", "host");
        s.writeFile("hostname", "root");
        s.type(c.typed).key(KEY_ENTER).snap("message");
        RunResult r = s.run([] {
            openFilePrompt();
            probeOpenState();
        });
        const Screen& message = r.snap("message");
        EXPECT_TRUE(shows(message, c.message)) << message.dump();
        EXPECT_TRUE(shows(message, "Current directory no longer exists")) << message.dump();
        // Twelve characters cover "name= closed". The rest of the line is left out because no file
        // was opened in this body.
        EXPECT_EQ(r.probe.substr(0, 12), "name= closed");
    }
    Scenario s;
    s.currentDir("");
    s.writeFile("etc/hostname", "host");
    s.type("\\etc\\hostname").key(KEY_ENTER);
    RunResult r = s.run([] {
        openFilePrompt();
        probeOpenState();
    });
    EXPECT_EQ(r.probe.substr(0, 29), "name=C:\\ETC\\HOSTNAME open rec");
}

// The same kind of failure beeps once with sound on, as the test of failing names shows, so zero
// here is due to OPT_QUIET.
TEST(OpenPrompt, QuietOpenFailureMakesNoSound) {
    Scenario s;
    s.type("missing.bin").key(KEY_ENTER);
    RunResult r = s.run([] {
        options |= OPT_QUIET;
        openFilePrompt();
    });
    EXPECT_EQ(r.beeps, 0u);
}

TEST(OpenPrompt, StartUpWithAMissingFileShowsTheErrorThenThePrompt) {
    Scenario s;
    s.currentDir("\\WORK");
    s.writeFile("WORK/REAL.BIN", numberedRecords(RECORD_SIZE));
    // The wait of 800 outlasts the message, whose run is bounded by 510 in the test above, so the
    // prompt snapshot is taken after the error has gone.
    s.snap("error").wait(800).snap("prompt").type("real.bin").key(KEY_ENTER).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"nothere.bin"});
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 0);
    const Screen& error = r.snap("error");
    EXPECT_TRUE(shows(error, "Unable to open C:\\WORK\\NOTHERE.BIN"));
    EXPECT_TRUE(shows(error, "[ Error ]"));
    const Screen& prompt = r.snap("prompt");
    EXPECT_TRUE(shows(prompt, "File:"));
    EXPECT_FALSE(shows(prompt, "Unable to open"));
    // The two opposite corners of the 25 by 80 screen stand for the whole background.
    EXPECT_TRUE(showsPicture(prompt, 0, 0, {"░"})) << "the prompt stands on the shaded screen";
    EXPECT_TRUE(showsPicture(prompt, 24, 79, {"░"}));
}

}  // namespace
