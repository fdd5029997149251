// The program in a real terminal (tmux): what it shows, that keys reach it,
// and that the terminal comes back as the shell had it on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tmux_driver.h"

namespace {

const std::string SHADE = "░";
const std::string MISSING_FILE = "no-such-file.bin";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The number of leading screen rows that are light shade in all 80
// columns and blank beyond them.
int shadedRows(const std::string& screen) {
    const std::string shaded = repeat(SHADE, 80);
    int rows = 0;
    size_t at = 0;
    while (screen.compare(at, shaded.size(), shaded) == 0) {
        size_t end = screen.find('\n', at);
        if (end == std::string::npos) end = screen.size();
        size_t rest = at + shaded.size();
        if (screen.find_first_not_of(' ', rest) < end) break;
        ++rows;
        at = end + 1;
    }
    return rows;
}

// The shell's screen is back: its text shows, nothing of the editor does,
// and the terminal modes the editor changed are as before.
void expectShellRestored(TmuxDriver& tmux) {
    EXPECT_TRUE(tmux.waitForText(TmuxDriver::SHELL_MARKER)) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find(SHADE), std::string::npos);
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}#{cursor_flag}#{wrap_flag}#{mouse_any_flag}"), "0110");
}

class Terminal : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    // Starts the program on a missing file: it lays the light-shade backdrop.
    void startShaded(TmuxDriver& tmux, int rows = 25) {
        ASSERT_TRUE(tmux.start({MISSING_FILE}, "", rows));
        ASSERT_TRUE(tmux.waitFor([rows](const std::string& s) { return shadedRows(s) == rows; }))
            << tmux.screenText();
    }
    TmuxDriver tmux;
};

TEST_F(Terminal, ShadesTheWholeScreenInTextNormalForAMissingFile) {
    startShaded(tmux);
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "1");
    // Light grey on black.
    EXPECT_EQ(tmux.screenWithColours().rfind("\x1b[37m\x1b[40m" + SHADE, 0), 0u);
}

TEST_F(Terminal, QuitKeysEndTheProgramAndTheShellScreenComesBack) {
    for (const char* key : {"Escape", "M-q"}) {
        SCOPED_TRACE(key);
        TmuxDriver tmux;
        startShaded(tmux);
        tmux.sendKeys({key});
        EXPECT_EQ(tmux.waitForExit(), 0);
        expectShellRestored(tmux);
    }
}

TEST_F(Terminal, FollowsTheTerminalSize) {
    startShaded(tmux);
    tmux.resize(24, 80);  // the title row is lost, nothing else
    EXPECT_TRUE(tmux.waitFor([](const std::string& s) { return shadedRows(s) == 24; }));
    tmux.resize(20, 70);
    EXPECT_TRUE(tmux.waitForText("too small")) << tmux.screenText();
    tmux.resize(30, 100);  // larger: the screen at the top left
    EXPECT_TRUE(tmux.waitFor([](const std::string& s) {
        return shadedRows(s) == 25 && std::count(s.begin(), s.end(), '\n') == 30 &&
               s.find(SHADE) + 25 * (80 * SHADE.size() + 20 + 1) > s.rfind(SHADE);
    })) << tmux.screenText();
}

TEST_F(Terminal, SuspendsWithTheTerminalRestoredAndRepaintsOnResume) {
    startShaded(tmux);
    tmux.sendKeys({"C-z"});
    EXPECT_TRUE(tmux.waitForText("suspended"));
    expectShellRestored(tmux);
    tmux.sendKeys({"Enter"});  // the wrapper shell's fg
    EXPECT_TRUE(tmux.waitFor([](const std::string& s) { return shadedRows(s) == 25; }))
        << tmux.screenText();
    tmux.sendKeys({"Escape"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST_F(Terminal, RestoresTheTerminalWhenKilledOrCrashing) {
    struct Case {
        const char* what;
        int sig;
        const char* key;  // sent as a key instead of by kill
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, nullptr}, {"SIGHUP", SIGHUP, nullptr},
        {"SIGINT", SIGINT, nullptr},   {"Ctrl-C", SIGINT, "C-c"},
        {"SIGSEGV", SIGSEGV, nullptr}, {"SIGABRT", SIGABRT, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TmuxDriver tmux;
        startShaded(tmux);
        if (c.key) {
            tmux.sendKeys({c.key});
        } else {
            int pid = tmux.programPid();
            ASSERT_GT(pid, 0);
            kill(pid, c.sig);
        }
        EXPECT_EQ(tmux.waitForExit(), 128 + c.sig);
        expectShellRestored(tmux);
    }
}

TEST_F(Terminal, AFileOfEscapeSequencesChangesNothingInTheTerminal) {
    // A title change, a screen clear, colours, a cursor move, C1 controls.
    std::ofstream(tmux.folder() + "/hostile.bin")
        << "\x1b]2;HIJACKED\x07\x1b[2J\x1b[31;47m\x1b[10;10H\x9b" "2J\x9d" "0;X\x9c\x1b" "c\x7f"
        << std::string(300, '\x1b');
    ASSERT_TRUE(tmux.start({"hostile.bin"}));
    std::string title = tmux.paneFormat("#{pane_title}");
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_EQ(tmux.paneFormat("#{pane_title}"), title);
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.screenText().find("HIJACKED"), std::string::npos);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    expectShellRestored(tmux);
}

}  // namespace
