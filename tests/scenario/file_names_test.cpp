// A name given on the command line is a Linux file name and opens exactly
// the file it names, or is refused with the reason; and a name is shown as
// one line of a message, whatever it holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "harness/scenario.h"
#include "platform/key_codes.h"

namespace {

// "a\b" is one Linux name; the DOS form would read it as a/b, another file.
TEST(CommandLineNames, ANameHoldingABackslashIsRefusedNotTakenForAnother) {
    Scenario s;
    s.writeFile("a\\b", "AAAA");
    s.writeFile("a/b", "BBBB");
    s.snap("message").key(KEY_ESC).key(KEY_ESC);
    s.keys({KEY_ALT_X, '4', '1', KEY_ALT_V}).key(KEY_ALT_Q).type("n").key(KEY_ENTER);
    RunResult r = s.runProgram({"a\\b"});
    const std::string message = r.snap("message").dump();
    EXPECT_TRUE(contains(message, "Unable to open a\\b")) << message;
    EXPECT_TRUE(contains(message, "Names holding \\ cannot be opened")) << message;
    EXPECT_EQ(s.readFile("a/b"), "BBBB");
    EXPECT_EQ(s.readFile("a\\b"), "AAAA");
    EXPECT_EQ(r.status, 0);
}

// A colon after the first letter is part of a Linux name, not a drive.
TEST(CommandLineNames, ANameWithAColonIsAFileInTheCurrentFolder) {
    Scenario s;
    s.makeDir("work");
    s.writeFile("work/x:y", "XY");
    s.currentDir("\\WORK").snap("main").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"x:y"});
    const Screen& main = r.snap("main");
    EXPECT_EQ(main.text(19, 11, 41), "C:\\WORK\\X:Y" + std::string(30, ' ')) << main.dump();
    EXPECT_EQ(main.text(2, 56, 2), "XY");
}

// ".." after a link to a folder leads out of the folder linked to, as the
// shell and every other program take it; a step back in the name itself
// would edit another file of the same name.
TEST(CommandLineNames, AParentStepAfterALinkLeadsWhereTheSystemTakesIt) {
    Scenario s;
    s.makeDir("work");
    s.makeDir("real");
    s.makeDir("real/sub");
    s.writeFile("work/f", "WORK");
    s.writeFile("real/f", "REAL");
    ASSERT_EQ(::symlink(s.path("real/sub").c_str(), s.path("work/lnk").c_str()), 0);
    s.currentDir("\\WORK").snap("main");
    s.keys({KEY_ALT_X, '4', '1', KEY_ALT_V, KEY_ALT_Q});
    RunResult r = s.runProgram({"lnk/../f"});
    const Screen& main = r.snap("main");
    EXPECT_EQ(main.text(19, 11, 41), "C:\\REAL\\F" + std::string(32, ' ')) << main.dump();
    EXPECT_EQ(main.text(2, 56, 4), "REAL");
    EXPECT_EQ(s.readFile("real/f"), "AEAL");
    EXPECT_EQ(s.readFile("work/f"), "WORK");
}

// A ".." that starts from nowhere (a folder that is not there, a current
// directory removed under the program) is refused with that reason.
TEST(CommandLineNames, AParentStepFromNowhereIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        const char* current_dir;
        const char* reason;
    };
    const Case cases[] = {
        {"a missing folder", "\\WORK", "No such file or directory"},
        {"a removed current directory", "", "Current directory no longer exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.makeDir("work");
        s.writeFile("work/f", "WORK");
        s.writeFile("f", "ROOT");
        s.currentDir(c.current_dir).snap("message").key(KEY_ESC).key(KEY_ESC).key(KEY_ALT_Q);
        RunResult r = s.runProgram({"missing/../f"});
        const std::string message = r.snap("message").dump();
        EXPECT_TRUE(contains(message, "Unable to open missing/../f")) << message;
        EXPECT_TRUE(contains(message, c.reason)) << message;
    }
}

// The message box breaks its lines at semicolons; one in a name must not
// break the name, nor push the reason out of the box.
TEST(MessageNames, ANameWithASemicolonStaysOnOneLine) {
    Scenario s;
    s.snap("message").key(KEY_ESC).key(KEY_ESC).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"semi;colon"});
    const Screen& msg = r.snap("message");
    EXPECT_TRUE(contains(msg.text(11), "Unable to open C:\\SEMI;COLON")) << msg.dump();
    EXPECT_TRUE(contains(msg.text(12), "No such file or directory")) << msg.dump();
}

}  // namespace
