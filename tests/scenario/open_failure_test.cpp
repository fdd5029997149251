// Why a file could not be opened, on the message's second line, and long
// full paths: opened, and shown as "..." and their last characters where a
// field or message is shorter.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "harness/scenario.h"
#include "platform/key_codes.h"

namespace {

// A listening Unix socket at path, as a running service leaves one.
bool bindSocket(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    return bound;
}

// Line 0 or 1 of the message box on top: its top border is on row 9 and its
// lines on rows 11 and 12, two cells inside its left border.
std::string messageLine(const Screen& s, int line) {
    std::string top = s.text(9);
    size_t left = top.rfind('\xC9');
    size_t right = top.find('\xBB', left);
    if (left == std::string::npos || right == std::string::npos) return "";
    std::string text = s.text(11 + line, static_cast<int>(left) + 2, static_cast<int>(right - left) - 3);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct FailedOpen {
    const char* what;
    std::string name;
    std::string shown;
    std::string reason;
};

TEST(OpenFailure, TheReasonFollowsOnTheSecondLine) {
    const FailedOpen cases[] = {
        {"missing", "nothere.bin", "C:\\NOTHERE.BIN", "No such file or directory"},
        {"missing folder", "nodir/x.bin", "C:\\NODIR\\X.BIN", "No such file or directory"},
        {"directory", "sub", "C:\\SUB", "Is a directory"},
        {"root", "/", "C:\\", "Is a directory"},
        {"through a file", "data.bin/x", "C:\\DATA.BIN\\X", "Not a directory"},
        {"pipe", "pipe", "C:\\PIPE", "Not a regular file or block device"},
        {"socket", "sock", "C:\\SOCK", "Not a regular file or block device"},
        {"character device", "null", "C:\\NULL", "Not a regular file or block device"},
        // Kernel files: /proc's say 0 bytes but read as text, /sys's say 4096.
        {"proc file", "version", "C:\\VERSION", "Not a regular file or block device"},
        {"sysfs file", "online", "C:\\ONLINE", "Not a regular file or block device"},
        // A command-line name is a Linux name: a colon is part of it, and a
        // backslash, which the DOS form would read as a separator, refuses it.
        {"a colon", "d:x.bin", "C:\\D:X.BIN", "No such file or directory"},
        {"a backslash", "data.bin\\x", "data.bin\\x", "Names holding \\ cannot be opened"},
    };
    for (const FailedOpen& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.makeDir("sub");
        s.writeFile("data.bin", "x");
        ASSERT_EQ(::mkfifo(s.path("pipe").c_str(), 0600), 0);
        ASSERT_TRUE(bindSocket(s.path("sock")));
        ASSERT_EQ(::symlink("/dev/null", s.path("null").c_str()), 0);
        ASSERT_EQ(::symlink("/proc/version", s.path("version").c_str()), 0);
        ASSERT_EQ(::symlink("/sys/devices/system/cpu/online", s.path("online").c_str()), 0);
        s.snap("message").key(KEY_ESC).key(KEY_ESC).key(KEY_ALT_Q);
        RunResult r = s.runProgram({c.name});
        const Screen& msg = r.snap("message");
        EXPECT_EQ(messageLine(msg, 0), "Unable to open " + c.shown) << msg.dump();
        EXPECT_EQ(messageLine(msg, 1), c.reason) << msg.dump();
        EXPECT_TRUE(contains(msg.text(9), " [ Error ] "));
    }
}

TEST(OpenFailure, TheOpenPromptGivesTheReasonToo) {
    Scenario s;
    s.key(KEY_ESC).key(KEY_ALT_W).type("gone.bin").key(KEY_ENTER).snap("message").key(KEY_ALT_Q);
    RunResult r = s.runProgram();
    const Screen& msg = r.snap("message");
    EXPECT_EQ(messageLine(msg, 0), "Unable to open C:\\GONE.BIN") << msg.dump();
    EXPECT_EQ(messageLine(msg, 1), "No such file or directory");
}

// A folder path of 60 characters below drive C:'s root.
const std::string LONG_DIR = "a-folder-name-of-some-length/and-another-folder-name-below-it";

TEST(LongPath, OpensAndTheFileFieldShowsTheNamesEnd) {
    Scenario s;
    s.writeFile(LONG_DIR + "/data.bin", "abc");
    s.snap("main").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"/" + LONG_DIR + "/data.bin"});
    std::string full = "C:\\A-FOLDER-NAME-OF-SOME-LENGTH\\AND-ANOTHER-FOLDER-NAME-BELOW-IT\\DATA.BIN";
    const Screen& main = r.snap("main");
    EXPECT_EQ(main.text(19, 11, 41), "..." + full.substr(full.size() - 38));
    EXPECT_EQ(main.text(22, 11, 6), "1/3   ");
    EXPECT_EQ(r.status, 0);
}

TEST(LongPath, NamesThatFitTheFieldShowWhole) {
    for (size_t length : {40u, 41u}) {
        Scenario s;
        std::string rel = "d/" + std::string(length - 5, 'n');  // "C:\D\" + name
        s.writeFile(rel, "abc");
        s.snap("main").key(KEY_ALT_Q);
        RunResult r = s.runProgram({"/" + rel});
        std::string full = "C:\\D\\" + std::string(length - 5, 'N');
        ASSERT_EQ(full.size(), length);
        EXPECT_EQ(r.snap("main").text(19, 11, 41), full + std::string(41 - length, ' '));
    }
}

TEST(LongPath, AReadOnlyFileKeepsItsMarkAfterTheNamesEnd) {
    Scenario s;
    s.writeFile(LONG_DIR + "/data.bin", "abc");
    std::string full = "C:\\A-FOLDER-NAME-OF-SOME-LENGTH\\AND-ANOTHER-FOLDER-NAME-BELOW-IT\\DATA.BIN";
    s.refuseWriting(full);
    s.snap("main").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"/" + LONG_DIR + "/data.bin"});
    EXPECT_EQ(r.snap("main").text(19, 11, 41), "..." + full.substr(full.size() - 26) + " [Read-only]");
}

TEST(LongPath, TheMessageShowsAsMuchOfTheNameAsItsLineHolds) {
    Scenario s;
    s.makeDir(LONG_DIR);
    std::string name = "/" + LONG_DIR + "/";
    std::string shown = "C:\\A-FOLDER-NAME-OF-SOME-LENGTH\\AND-ANOTHER-FOLDER-NAME-BELOW-IT\\";
    s.currentDir("\\a-folder-name-of-some-length");
    s.snap("fits").key(KEY_ESC).key(KEY_ESC).key(KEY_ALT_W).type("and-another-missing-name.bin");
    s.key(KEY_ENTER).snap("whole").key(KEY_ALT_Q);
    RunResult r = s.runProgram({name + "missing.bin"});
    // 61 characters of the name fit after "Unable to open ".
    std::string full = shown + "MISSING.BIN";
    EXPECT_EQ(messageLine(r.snap("fits"), 0), "Unable to open ..." + full.substr(full.size() - 58));
    EXPECT_EQ(messageLine(r.snap("fits"), 1), "No such file or directory");
    // A name of 41 to 61 characters shows whole.
    EXPECT_EQ(messageLine(r.snap("whole"), 0),
              "Unable to open C:\\A-FOLDER-NAME-OF-SOME-LENGTH\\AND-ANOTHER-MISSING-NAME.BIN");
}

TEST(LongPath, APathLongerThanTheSystemAllowsIsRefusedWithTheSystemsWords) {
    Scenario s;
    s.snap("message").key(KEY_ESC).key(KEY_ESC).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"/" + std::string(PLAT_PATH_MAX, 'x')});
    const Screen& msg = r.snap("message");
    EXPECT_EQ(messageLine(msg, 0), "Unable to open ..." + std::string(58, 'X'));
    EXPECT_EQ(messageLine(msg, 1), "File name too long");
    EXPECT_EQ(r.status, 0);
}

}  // namespace
