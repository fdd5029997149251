// The editor across terminal types in tmux: a terminal it cannot drive is
// refused, one without colours shows attributes in black and white, and the
// status line keeps up with typing.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

constexpr int FIRST_GRID_ROW = 2;

// The SGR numbers tmux shows a screen with that set a colour (39 and 49,
// the terminal's own colours, are none).
std::vector<int> coloursIn(const std::string& screen) {
    std::vector<int> colours;
    static const std::regex SGR("\x1b\\[([0-9;]*)m");
    for (std::sregex_iterator it(screen.begin(), screen.end(), SGR), end; it != end; ++it) {
        std::stringstream params((*it)[1].str());
        std::string n;
        while (std::getline(params, n, ';')) {
            int v = n.empty() ? 0 : std::stoi(n);
            if ((v >= 30 && v <= 38) || (v >= 40 && v <= 48) || (v >= 90 && v <= 107)) colours.push_back(v);
        }
    }
    return colours;
}

class TerminalTypes : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
        std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << std::string(600, 'a');
    }
    // One screen row with its colours, as tmux keeps them.
    std::string rowWithColours(int row) {
        std::string all = tmux.screenWithColours();
        size_t start = 0;
        for (int r = 0; r < row && start != std::string::npos; ++r) start = all.find('\n', start) + 1;
        return all.substr(start, all.find('\n', start) - start);
    }
    // The runs of text shown in reverse video on one row.
    std::vector<std::string> reversedIn(int row) {
        std::string text = rowWithColours(row);
        static const std::regex REVERSED("\x1b\\[(0;)?7m(\x1b\\[39m)?(\x1b\\[49m)?([^\x1b]*)");
        std::vector<std::string> reversed;
        for (std::sregex_iterator it(text.begin(), text.end(), REVERSED), end; it != end; ++it)
            reversed.push_back((*it)[4].str());
        return reversed;
    }
    // Starts the editor on data.bin, checks that it draws in black and
    // white, and quits.
    void expectBlackAndWhite() {
        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
        ASSERT_TRUE(tmux.waitForQuiet());
        std::string screen = tmux.screenWithColours();
        EXPECT_EQ(coloursIn(screen), std::vector<int>()) << screen;
        // In View mode the cursor byte is reversed in both panes, and nothing
        // else of the grid's first line is.
        EXPECT_EQ(reversedIn(FIRST_GRID_ROW), (std::vector<std::string>{"61", "a"}))
            << rowWithColours(FIRST_GRID_ROW);
        // The highlighted letters of the command words are bold.
        EXPECT_NE(screen.find("\x1b[1m"), std::string::npos);
        tmux.sendKeys({"M-q"});
        EXPECT_EQ(tmux.waitForExit(), 0);
    }
    TmuxDriver tmux;
};

TEST_F(TerminalTypes, ATerminalThatCannotPlaceItsCursorIsRefused) {
    tmux.setEnv("TERM", "dumb");
    ASSERT_TRUE(tmux.start({"data.bin"}));
    EXPECT_EQ(tmux.waitForExit(), 1);
    EXPECT_TRUE(tmux.waitForText("ravel: TERM=dumb: this terminal cannot place its cursor")) << tmux.screenText();
    EXPECT_EQ(tmux.paneFormat("#{alternate_on}"), "0");
}

// vt100 has no colours: the cursor byte, the title row and the highlighted
// letters show by reverse and bold, and no colour is ever sent.
TEST_F(TerminalTypes, WithoutColoursTheCursorByteShowsByAttribute) {
    tmux.setEnv("TERM", "vt100");
    expectBlackAndWhite();
}

// Terminals without an alternate screen (vt100, the Linux console) keep
// what was drawn last: quitting clears the editor's screen before the shell
// comes back, so nothing of the file stays on display.
TEST_F(TerminalTypes, WithoutAnAlternateScreenQuittingLeavesTheScreenClear) {
    for (const char* term : {"vt100", "linux"}) {
        SCOPED_TRACE(term);
        tmux.setEnv("TERM", term);
        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
        ASSERT_TRUE(tmux.waitForQuiet());
        tmux.sendKeys({"M-q"});
        EXPECT_EQ(tmux.waitForExit(), 0);
        std::string screen = tmux.screenText();
        EXPECT_EQ(screen.find(TITLE), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Position:"), std::string::npos) << screen;
    }
}

// Suspending and the ending signals clear the screen there as Quit does,
// so the shell never writes into the file's bytes; fg draws it all again.
TEST_F(TerminalTypes, WithoutAnAlternateScreenSuspendAndSignalsLeaveTheScreenClear) {
    auto expectCleared = [this](const char* what) {
        EXPECT_TRUE(tmux.waitFor([](const std::string& s) {
            return s.find(TITLE) == std::string::npos && s.find("61 61 61") == std::string::npos;
        })) << what << "\n" << tmux.screenText();
    };
    for (const char* term : {"vt100", "linux"}) {
        SCOPED_TRACE(term);
        tmux.setEnv("TERM", term);
        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
        tmux.sendKeys({"C-z"});
        ASSERT_TRUE(tmux.waitForText("suspended")) << tmux.screenText();
        expectCleared("suspended");
        tmux.sendKeys({"Enter"});  // the wrapper shell's fg
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
        EXPECT_TRUE(tmux.waitForText("61 61 61")) << tmux.screenText();
        kill(tmux.programPid(), SIGTERM);
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGTERM);
        expectCleared("SIGTERM");

        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
        kill(tmux.programPid(), SIGHUP);
        EXPECT_EQ(tmux.waitForExit(), 128 + SIGHUP);
        expectCleared("SIGHUP");
    }
}

// NO_COLOR draws in black and white as vt100 does: no colour is sent, the
// cursor byte shows reversed and the highlighted letters bold.
TEST_F(TerminalTypes, NoColorDrawsInBlackAndWhite) {
    tmux.setEnv("NO_COLOR", "1");
    expectBlackAndWhite();
}

// Under an xterm entry a lone 08h is Ctrl-Backspace, which empties a field,
// since xterm's Backspace sends 7Fh; a terminal whose erase character is
// Ctrl-H sends 08h for Backspace, which then takes one character.
TEST_F(TerminalTypes, A08hIsBackspaceWhereTheEraseCharacterIsCtrlH) {
    const struct {
        const char* erase;
        const char* field;
    } cases[] = {{"^?", "String:   "}, {"^H", "String: ab "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.erase);
        TmuxDriver t;
        t.setEnv("TERM", "xterm-256color");
        t.setTerminalModes(std::string("erase '") + c.erase + "'");
        std::ofstream(t.folder() + "/data.bin", std::ios::binary) << "data";
        ASSERT_TRUE(t.start({"data.bin"}));
        ASSERT_TRUE(t.waitForText(TITLE)) << t.screenText();
        t.sendKeys({"M-s"});
        ASSERT_TRUE(t.waitForText("String:")) << t.screenText();
        t.sendKeys({"a", "b", "c"});
        ASSERT_TRUE(t.waitForText("String: abc")) << t.screenText();
        t.sendLiteral("\x08");
        EXPECT_TRUE(t.waitForText(c.field)) << t.screenText();
        t.sendKeys({"Escape"});
        ASSERT_TRUE(t.waitForQuiet());
        t.sendKeys({"M-q"});
        EXPECT_EQ(t.waitForExit(), 0);
    }
}

// After each typed byte the Offset field names the byte now under the
// cursor and its value, in the hex and the ASCII pane.
TEST_F(TerminalTypes, TheStatusLineFollowsEveryTypedByte) {
    ASSERT_TRUE(tmux.start({"data.bin"}));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    tmux.sendKeys({"M-x", "4"});
    EXPECT_TRUE(tmux.waitForText("Offset: 0 [x00] = 065 [x41]")) << tmux.screenText();
    tmux.sendKeys({"1"});
    EXPECT_TRUE(tmux.waitForText("Offset: 1 [x01] = 097 [x61]")) << tmux.screenText();
    tmux.sendKeys({"M-a", "B", "C"});
    EXPECT_TRUE(tmux.waitForText("Offset: 3 [x03] = 097 [x61]")) << tmux.screenText();
    tmux.sendKeys({"M-v", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// The wheel pages wherever PgUp and PgDn do, dialogs included: the
// terminal keeps reporting the mouse while the help or the ASCII chart
// waits for a key.
TEST_F(TerminalTypes, TheWheelPagesTheHelpAndTheAsciiChart) {
    const std::string WHEEL_DOWN = "\x1b[<65;40;10M";
    const std::string WHEEL_UP = "\x1b[<64;40;10M";
    ASSERT_TRUE(tmux.start({"data.bin"}));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    tmux.sendKeys({"F1"});
    ASSERT_TRUE(tmux.waitForText("[ Items ]")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet(500));
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "1");
    tmux.sendLiteral(WHEEL_DOWN);
    ASSERT_TRUE(tmux.waitForText(" Tabs")) << tmux.screenText();
    tmux.sendLiteral(WHEEL_UP);
    ASSERT_TRUE(tmux.waitForText(" About")) << tmux.screenText();
    tmux.sendKeys({"Escape"});  // alone: Esc and ? together would read as Alt-?
    ASSERT_TRUE(tmux.waitForText("Position:")) << tmux.screenText();
    tmux.sendKeys({"?"});
    ASSERT_TRUE(tmux.waitForText("[ ASCII Chart ]")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet(500));
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "1");
    tmux.sendLiteral(WHEEL_DOWN);
    ASSERT_TRUE(tmux.waitForText("31 1F")) << tmux.screenText();
    tmux.sendKeys({"Escape", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

}  // namespace
