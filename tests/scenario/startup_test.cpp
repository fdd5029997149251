/*
 * Runs the whole program on scripted keys and checks what it shows at start and what it leaves
 * behind at quit. Each test lays out files, keys and snapshots in a Scenario before it calls
 * runProgram, with or without a file name. The returned RunResult holds the labelled screens,
 * clock readings, sound count and exit status to compare. Each script ends with Alt-Q, the key
 * that quits.
 */
#include <gtest/gtest.h>

#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "platform/key_codes.h"

namespace {

bool wholeScreenShaded(const Screen& s) {
    return showsPicture(s, 0, 0, Picture(SCREEN_ROWS, repeated("░", SCREEN_COLS)));
}

TEST(StartUp, WithoutAnArgumentThePromptOpensOverAShadedScreen) {
    Scenario s;
    s.snapAtRead("prompt").key(KEY_ESC).snap("main").key(KEY_ALT_Q);
    RunResult r = s.runProgram();
    const Screen& prompt = r.snap("prompt");
    EXPECT_TRUE(showsPicture(prompt, 0, 0, {"░"}));
    EXPECT_TRUE(showsPicture(prompt, 24, 79, {"░"}));
    EXPECT_EQ(prompt.text(11, 16, 5), "File:");
    const Screen& main = r.snap("main");
    EXPECT_EQ(main.text(19, 11, 41), std::string(41, ' '));
    EXPECT_EQ(main.text(20, 11, 6), "0/0   ");
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 0);
}

// A name that cannot be opened is reported with a sound for five seconds
// over the shaded screen, then the Open prompt asks for another.
TEST(StartUp, ANameThatCannotBeOpenedIsReportedThenAskedFor) {
    struct Case {
        const char* argument;
        const char* message;  // as the box shows it
    } cases[] = {
        {"nothere.bin", "Unable to open C:\\WORK\\NOTHERE.BIN"},
        {"", "Unable to open C:\\WORK "},  // the current directory itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        Scenario s;
        s.makeDir("WORK");
        // No key stands between the two snapshots, so the message has to go away by itself before
        // the prompt reads Esc.
        s.currentDir("\\WORK").snap("message").snapAtRead("prompt").key(KEY_ESC).key(KEY_ALT_Q);
        RunResult r = s.runProgram({c.argument});
        const Screen& msg = r.snap("message");
        EXPECT_TRUE(contains(msg.dump(), c.message)) << msg.dump();
        EXPECT_TRUE(contains(msg.text(9), " [ Error ] "));
        EXPECT_TRUE(showsPicture(msg, 0, 0, {"░"}));
        EXPECT_EQ(r.snap("prompt").text(11, 16, 5), "File:");
        // Entry 0 belongs to "message" and entry 1 to "prompt", so the difference is the time the
        // message stood. The clock counts hundredths: five seconds give 600 to 700.
        uint32_t shown = r.snap_clocks[1] - r.snap_clocks[0];
        EXPECT_GE(shown, 600u);  // seconds + 1 to seconds + 2
        EXPECT_LE(shown, 700u);
        EXPECT_EQ(r.beeps, 1u);
        EXPECT_EQ(r.status, 0);
    }
}

TEST(StartUp, ANameIsCompletedWithTheCurrentDirectoryAndShownInCapitals) {
    Scenario s;
    s.writeFile("WORK/data.bin", std::string(300, 'A'));
    s.currentDir("\\WORK").snap("main").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    const Screen& main = r.snap("main");
    EXPECT_EQ(main.text(19, 11, 17), "C:\\WORK\\DATA.BIN ");
    // A record is 256 bytes, so 300 bytes make two: one full and one with the remaining 44.
    EXPECT_EQ(main.text(20, 11, 6), "1/2   ");
    EXPECT_EQ(r.status, 0);
}

TEST(Shutdown, QuitClearsTheScreenShowsTheCursorAndEndsWithStatusZero) {
    Scenario s;
    s.writeFile("data.bin", "abc");
    s.key(KEY_ALT_Q);
    RunResult r = s.runProgram({"data.bin"});
    EXPECT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(wholeScreenShaded(r.screen));
    for (int row = 0; row < 25; ++row)
        ASSERT_EQ(r.screen.text(row), std::string(80, ' ')) << row;
    EXPECT_EQ(r.screen.attr(12, 40), 0x07);
    EXPECT_EQ(r.cursor_shape & 0x2000, 0);  // visible
    // The test itself writes only data.bin, so this file has to come from the run.
    EXPECT_EQ(s.readFile("ravel.cfg").size(), 115u);
}

}  // namespace
