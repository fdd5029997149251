// The editor in a real terminal (tmux): what it shows and in which colours,
// that it follows the terminal's size, and that the terminal comes back as
// the shell had it on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

const std::string SHADE = "░";
constexpr size_t RECORD_BYTES = 256;
const std::string FRAME_TOP = " ┌────";

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The shell's screen is back: its text shows, nothing of the editor does,
// and the terminal modes the editor changed are as before.
void expectShellRestored(TmuxDriver& tmux) {
    EXPECT_TRUE(tmux.waitForText(TmuxDriver::SHELL_MARKER)) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find(TITLE), std::string::npos);
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}#{cursor_flag}#{wrap_flag}#{mouse_any_flag}"), "0110");
}

class Terminal : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    // Starts the editor on a small file and waits for its main screen.
    void startEditor(TmuxDriver& t, int rows = 25, const std::string& content = "Hello, terminal") {
        std::ofstream(t.folder() + "/data.bin", std::ios::binary) << content;
        ASSERT_TRUE(t.start({"data.bin"}, "", rows));
        ASSERT_TRUE(t.waitForText(rows == 25 ? TITLE : "Position:")) << t.screenText();
    }
    TmuxDriver tmux;
};

TEST_F(Terminal, ShowsTheMainScreenInItsColours) {
    startEditor(tmux);
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "1");
    std::vector<std::string> lines = tmux.screenLines();
    EXPECT_EQ(lines.at(0).rfind(FRAME_TOP, 0), 0u);
    EXPECT_EQ(lines.at(2).rfind(" │00 48 65 6C 6C 6F 2C ", 0), 0u);
    // Black on light grey for the title row, bright white for the frame.
    std::string coloured = tmux.screenWithColours();
    EXPECT_NE(coloured.find("\x1b[30m\x1b[47m" + std::string(31, ' ') + TITLE), std::string::npos);
    EXPECT_NE(coloured.find("\x1b[97m┌"), std::string::npos);
}

TEST_F(Terminal, AMissingFileIsReportedThenAskedForOverTheShade) {
    ASSERT_TRUE(tmux.start({"no-such-file.bin"}));
    ASSERT_TRUE(tmux.waitForText("Unable to open")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find(" [ Error ] "), std::string::npos);
    EXPECT_EQ(tmux.screenLines().at(0), repeat(SHADE, 80));
    tmux.sendKeys({"Escape"});  // ends the message before its 5 seconds
    ASSERT_TRUE(tmux.waitForText("File:")) << tmux.screenText();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    expectShellRestored(tmux);
}

TEST_F(Terminal, FollowsTheTerminalSize) {
    startEditor(tmux);
    tmux.resize(24, 80);  // the title row is lost, nothing else
    EXPECT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find(TITLE) == std::string::npos && s.rfind(FRAME_TOP, 0) == 0 &&
               s.find("Position:") != std::string::npos;
    })) << tmux.screenText();
    tmux.resize(20, 70);
    EXPECT_TRUE(tmux.waitForText("too small")) << tmux.screenText();
    tmux.resize(30, 100);  // larger: the screen at the top left, the rest blank
    EXPECT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    std::vector<std::string> lines = tmux.screenLines();
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.at(0).rfind(FRAME_TOP, 0), 0u);
    EXPECT_NE(lines.at(24).find(TITLE), std::string::npos);
    for (int row = 25; row < 30; ++row) EXPECT_EQ(lines.at(row).find_first_not_of(' '), std::string::npos);
}

// Cursor steps send only what changed, coming back to the status fields by
// the terminal's saved cursor: the picture, colours and all, is the one a
// full repaint (after a resize there and back) draws.
// Steps of the cursor along and down a record of 512 bytes, each waited
// for; the picture they leave, with its colours.
std::string pictureAfterCursorSteps(TmuxDriver& tmux) {
    const std::vector<std::pair<std::string, int>> steps = {{"Right", 20}, {"Down", 3}, {"Left", 5}};
    int offset = 0;
    for (const auto& [key, count] : steps) {
        for (int i = 0; i < count; ++i) {
            tmux.sendKeys({key});
            offset += key == "Right" ? 1 : key == "Left" ? -1 : 16;
            if (!tmux.waitForText("Offset: " + std::to_string(offset) + " ")) {
                ADD_FAILURE() << "no step to " << offset << ":\n" << tmux.screenText();
                return "";
            }
        }
    }
    EXPECT_TRUE(tmux.waitForQuiet());
    return tmux.screenWithColours();
}

// A picture without its File: row, which names the driver's own folder.
std::string withoutFileRow(const std::string& picture) {
    const size_t file = picture.find("File:");
    if (file == std::string::npos) return picture;
    const size_t start = picture.rfind('\n', file) + 1;
    return picture.substr(0, start) + picture.substr(picture.find('\n', file) + 1);
}

std::string bytesOfTwoRecords() {
    std::string bytes;
    for (int i = 0; i < 512; ++i) bytes += char(i * 37 + 11);
    return bytes;
}

TEST_F(Terminal, CursorStepsLeaveTheSamePictureAsARepaint) {
    startEditor(tmux, 25, bytesOfTwoRecords());
    const std::string stepped = pictureAfterCursorSteps(tmux);
    tmux.resize(26, 80);
    tmux.resize(25, 80);
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_EQ(tmux.screenWithColours(), stepped);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// A scroll region, origin mode and insert mode left on by an earlier
// program (an interrupted progress bar, a binary file sent to the
// terminal) change nothing of the editor's picture: the same steps leave
// the same picture as where they were off.
TEST_F(Terminal, ModesLeftOnByAnEarlierProgramChangeNothing) {
    startEditor(tmux, 25, bytesOfTwoRecords());
    const std::string expected = withoutFileRow(pictureAfterCursorSteps(tmux));

    TmuxDriver left_on;
    wrapEditor(left_on.programPath(), "printf '\\033[5;10r\\033[?6h\\033[4h'\nexec \"$EDITOR\" \"$@\"");
    startEditor(left_on, 25, bytesOfTwoRecords());
    EXPECT_EQ(withoutFileRow(pictureAfterCursorSteps(left_on)), expected);
    left_on.sendKeys({"M-q"});
    EXPECT_EQ(left_on.waitForExit(), 0);
}

// GNU screen does not keep an alternate screen unless asked to (altscreen
// off), though its entry names one: the editor ended by a signal there
// still leaves none of the file's bytes on display under the shell.
TEST_F(Terminal, EndedInGnuScreenItLeavesNothingOnDisplay) {
    if (std::system("command -v screen >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU screen is not installed";
    const std::string editor = wrapEditor(
        tmux.programPath(), "exec screen -q -c /dev/null sh -c '\"$0\" \"$@\"; echo EDITOR-ENDED; read done' \"$EDITOR\" \"$@\"");
    tmux.setEnv("STY", std::nullopt);
    startEditor(tmux);
    ASSERT_EQ(std::system(("pkill -TERM -f '^" + editor + " '").c_str()), 0);
    ASSERT_TRUE(tmux.waitForText("EDITOR-ENDED")) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find("Offset:"), std::string::npos) << tmux.screenText();
    EXPECT_EQ(tmux.screenText().find(TITLE), std::string::npos) << tmux.screenText();
    tmux.sendKeys({"Enter"});  // the shell in screen ends, and screen with it
    EXPECT_TRUE(tmux.waitForText("[screen is terminating]")) << tmux.screenText();
}

// A terminal left non-blocking by another program refuses output while it
// is slow to take it (here tmux, stopped for a while): every frame still
// arrives whole, so the picture is the one a repaint draws, and the
// terminal is restored at the end.
TEST_F(Terminal, ANonBlockingTerminalSlowToTakeOutputLosesNoFrame) {
    tmux.nonBlockingOutput();
    startEditor(tmux);
    tmux.sendKeys({"M-x", "4", "1"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    const int editor = tmux.programPid();
    const int server = std::stoi(tmux.paneFormat("#{pid}"));
    ASSERT_GT(editor, 0);
    kill(server, SIGSTOP);
    // Each resize signal repaints the whole screen: far more than the
    // terminal's buffer holds.
    for (int i = 0; i < 60; ++i) {
        kill(editor, SIGWINCH);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(server, SIGCONT);
    ASSERT_TRUE(tmux.waitForQuiet(500));
    const std::string shown = tmux.screenWithColours();
    tmux.resize(26, 80);
    tmux.resize(25, 80);
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_EQ(shown, tmux.screenWithColours());
    tmux.sendKeys({"M-q", "n", "Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    expectShellRestored(tmux);
}

TEST_F(Terminal, SuspendsWithTheTerminalRestoredAndRepaintsOnResume) {
    startEditor(tmux);
    tmux.sendKeys({"C-z"});
    EXPECT_TRUE(tmux.waitForText("suspended"));
    expectShellRestored(tmux);
    tmux.sendKeys({"Enter"});  // the wrapper shell's fg
    EXPECT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    EXPECT_EQ(tmux.screenLines().at(0).rfind(FRAME_TOP, 0), 0u);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST_F(Terminal, RestoresTheTerminalWhenKilledOrCrashing) {
    // Besides the usual ones: a signal that ends a program unasked for
    // (a user's), a broken pipe another program sends, a resource limit,
    // and the crashes of a trap.
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT, SIGUSR1, SIGPIPE, SIGXCPU, SIGTRAP}) {
        SCOPED_TRACE(strsignal(sig));
        TmuxDriver t;
        startEditor(t);
        int pid = t.programPid();
        ASSERT_GT(pid, 0);
        kill(pid, sig);
        EXPECT_EQ(t.waitForExit(), 128 + sig);
        expectShellRestored(t);
    }
}

// A signal ignored by whoever started the editor (nohup) stays ignored; the
// others still end it with the terminal restored.
TEST_F(Terminal, SignalsIgnoredByItsStarterStayIgnored) {
    tmux.ignoreSignals("HUP USR1");
    startEditor(tmux);
    int pid = tmux.programPid();
    ASSERT_GT(pid, 0);
    kill(pid, SIGHUP);
    kill(pid, SIGUSR1);
    EXPECT_FALSE(tmux.waitForExit(300).has_value());
    EXPECT_NE(tmux.screenText().find(TITLE), std::string::npos) << tmux.screenText();
    kill(pid, SIGTERM);
    EXPECT_EQ(tmux.waitForExit(), 128 + SIGTERM);
    expectShellRestored(tmux);
}

// Ctrl-C and Ctrl-backslash would end the editor and lose an unsaved record:
// they are keys like others, and the edit survives them.
TEST_F(Terminal, InterruptKeysDoNotEndTheEditor) {
    startEditor(tmux);
    tmux.sendKeys({"M-x", "4", "2", "C-c", "C-\\"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_FALSE(tmux.waitForExit(200).has_value());
    tmux.sendKeys({"M-q", "y", "Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    std::ifstream f(tmux.folder() + "/data.bin", std::ios::binary);
    EXPECT_EQ(f.get(), 0x42);
}

// A paste is typing, never commands: a big one full of Ctrl-Z, Ctrl-C,
// Ctrl-\, line ends, an arrow and Alt-Q neither stops nor ends the editor,
// whether a shell with job control runs it or nothing can stop it, and
// only its characters are typed, whatever its last bytes begin.
TEST_F(Terminal, APasteIsTypingOnlyAndNeitherStopsNorEndsTheEditor) {
    const std::string chunk = "ab\x1a" "cd\x03\r\n\x1bq\x1b[A\x1c";
    std::string big;
    while (big.size() < 256 * 1024) big += chunk;
    // Its last bytes begin an old-style mouse report, which takes any three
    // bytes: the paste still ends, and the keys after it are keys.
    big += "\x1b[M";
    for (bool job_control : {true, false}) {
        SCOPED_TRACE(job_control ? "with job control" : "nothing can stop it");
        TmuxDriver t;
        if (!job_control) t.withoutJobControl();
        startEditor(t, 25, std::string(RECORD_BYTES, '.'));
        t.sendKeys({"M-a"});
        ASSERT_TRUE(t.waitForText("[■] Ascii")) << t.screenText();
        t.paste(big);
        ASSERT_TRUE(t.waitForText("[*] Changed", 20000)) << t.screenText();
        ASSERT_TRUE(t.waitForQuiet(500, 30000));
        EXPECT_FALSE(t.waitForExit(100).has_value());
        EXPECT_EQ(t.screenText().find("suspended"), std::string::npos);
        EXPECT_NE(t.screenText().find("abcdabcdabcdabcd"), std::string::npos) << t.screenText();
        if (!job_control) {
            // Typed, Ctrl-Z cannot stop the editor here: it leaves the
            // terminal as it is, and a Ctrl-C after it is a key as before.
            t.sendKeys({"C-z", "C-c", "M-i"});
            ASSERT_TRUE(t.waitForText("[■] View")) << t.screenText();
            EXPECT_FALSE(t.waitForExit(100).has_value());
        }
        t.sendKeys({"M-v", "M-q"});
        EXPECT_EQ(t.waitForExit(), 0);
        std::ifstream f(t.folder() + "/data.bin", std::ios::binary);
        std::string saved((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(saved.substr(0, 16), "abcdabcdabcdabcd");
        EXPECT_EQ(saved.size(), RECORD_BYTES);
    }
}

// Replies a terminal sends as strings (a DCS with a terminfo answer, an
// OSC colour report, an APC) are no keys: in Hex mode they neither move
// the record nor type their hex digits.
TEST_F(Terminal, TerminalRepliesAreNeverTyped) {
    startEditor(tmux, 25, std::string(600, '.'));
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("[■] Hex")) << tmux.screenText();
    tmux.sendLiteral("\x1bP1+r6b6e6578=1b5b42\x1b\\\x1b]11;rgb:0000/0000/0000\x07\x1b_Gi=31;OK\x1b\\");
    tmux.sendKeys({"4", "1"});  // typed after them: the first byte becomes 41h
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_NE(tmux.screenText().find("Record: 1/3"), std::string::npos) << tmux.screenText();
    tmux.sendKeys({"M-v", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    std::ifstream f(tmux.folder() + "/data.bin", std::ios::binary);
    std::string saved((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, "A" + std::string(599, '.'));
}

TEST_F(Terminal, AFileOfEscapeSequencesChangesNothingInTheTerminal) {
    // A title change, a screen clear, colours, a cursor move, C1 controls.
    std::string hostile = "\x1b]2;HIJACKED\x07\x1b[2J\x1b[31;47m\x1b[10;10H\x9b" "2J\x9d" "0;X\x9c\x1b" "c\x7f";
    hostile += std::string(300, '\x1b');
    startEditor(tmux, 25, hostile);
    std::string title = tmux.paneFormat("#{pane_title}");
    tmux.sendKeys({"M-o"});  // PrintOnly off: every byte as its glyph
    ASSERT_TRUE(tmux.waitForText("║0 ←]2;HIJACKED•←[2│")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("║2 H¢2J¥0;X£←c⌂←←←←│"), std::string::npos);
    EXPECT_EQ(tmux.paneFormat("#{pane_title}"), title);
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "1");
    EXPECT_EQ(tmux.screenLines().at(0).rfind(FRAME_TOP, 0), 0u);
    EXPECT_NE(tmux.screenText().find(TITLE), std::string::npos);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    expectShellRestored(tmux);
}

}  // namespace
