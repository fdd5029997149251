// Where Alt does not reach the program (an xterm with TERM=vt100 sends Alt-x
// as an accented letter; tmux and GNU screen in a default xterm the same): Esc
// and the letter give every command, however long the pause between them,
// and typing in View says how to start editing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "e2e_files.h"
#include "tmux_driver.h"
#include "xterm_driver.h"

namespace {

// Far longer than the wait for the rest of an escape sequence.
constexpr auto PAUSE_AFTER_ESC = std::chrono::milliseconds(500);
constexpr const char* VIEW_HINT = "View only: Alt-X or Esc X edits in Hex, Alt-A in Ascii";

const std::string RECORD(256, 'a');

// Esc, a pause, then the key: the command of Alt with that key.
void escThen(TmuxDriver& tmux, const std::string& key) {
    tmux.sendKeys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    tmux.sendKeys({key});
}

void escThen(XtermDriver& xterm, const std::string& key) {
    xterm.keys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    xterm.keys({key});
}

// Esc X, 4 1, Esc V: the first byte of data.bin is saved as 'A' with no Alt
// key at all.
void saveAnAThroughEsc(TmuxDriver& tmux) {
    escThen(tmux, "x");
    ASSERT_TRUE(tmux.waitForText("[■] Hex")) << tmux.screenText();
    tmux.sendKeys({"4", "1"});
    escThen(tmux, "v");
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
        return readFile(tmux.folder() + "/data.bin")[0] == 'A';
    })) << tmux.screenText();
}

TEST(WithoutAlt, EscThenALetterInTmux) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxDriver tmux;
    std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << RECORD;
    ASSERT_TRUE(tmux.start({"data.bin"}));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();

    tmux.sendKeys({"4"});
    ASSERT_TRUE(tmux.waitForText(VIEW_HINT)) << tmux.screenText();
    tmux.sendKeys({"Escape"});  // closes the hint
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) { return s.find(VIEW_HINT) == std::string::npos; }))
        << tmux.screenText();

    ASSERT_NO_FATAL_FAILURE(saveAnAThroughEsc(tmux));
    escThen(tmux, "q");
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST(WithoutAlt, EscThenALetterInAnXtermWithTermVt100) {
    std::string missing = XtermDriver::missingTools();
    if (!missing.empty()) GTEST_SKIP() << "cannot run xterm under Xvfb, missing: " << missing;
    XtermDriver xterm;
    std::ofstream(xterm.folder() + "/data.bin", std::ios::binary) << RECORD;
    if (!xterm.start({"data.bin"}, {{"LC_ALL", "C.UTF-8"}, {"TERM", "vt100"}}))
        GTEST_SKIP() << "Xvfb or xterm did not start";
    ASSERT_TRUE(xterm.waitForText(TITLE)) << xterm.screenText();

    // Typing in View changes nothing; the hint says so.
    xterm.type("k");
    ASSERT_TRUE(xterm.waitForText(VIEW_HINT)) << xterm.screenText();
    xterm.keys({"Escape"});
    ASSERT_TRUE(xterm.waitFor([](const std::string& s) { return s.find(VIEW_HINT) == std::string::npos; }))
        << xterm.screenText();

    escThen(xterm, "x");
    xterm.type("41");
    ASSERT_TRUE(xterm.waitForText("Offset: 1 [x01]")) << xterm.screenText();
    escThen(xterm, "v");
    ASSERT_TRUE(xterm.waitFor([&](const std::string&) {
        return readFile(xterm.folder() + "/data.bin")[0] == 'A';
    })) << xterm.screenText();
    escThen(xterm, "q");
    EXPECT_EQ(xterm.waitForExit(), 0);
    // The program ran under vt100: it sent no request for the extended
    // keys that would have let Alt through.
    EXPECT_NE(xterm.output().find("TERM=\"vt100\""), std::string::npos);
    EXPECT_EQ(xterm.output().find("\x1b[>4"), std::string::npos);
}

// In GNU screen Esc and a letter, however long the pause, act as Alt with
// it, and quitting ends screen's window too. (While a program has the
// mouse, screen holds a lone Esc back until the next key arrives; the
// prefix does not mind.)
TEST(WithoutAlt, EscThenALetterInGnuScreen) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    if (std::system("command -v screen >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU screen is not installed";
    TmuxDriver tmux;
    // The driver starts its program: a script that runs the editor in screen
    // (without the user's settings; outside any screen the tests run in).
    wrapEditor(tmux.programPath(), "exec screen -q -c /dev/null \"$EDITOR\" \"$@\"");
    tmux.setEnv("STY", std::nullopt);
    std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << RECORD;
    ASSERT_TRUE(tmux.start({"data.bin"}));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();

    ASSERT_NO_FATAL_FAILURE(saveAnAThroughEsc(tmux));

    tmux.sendKeys({"a"});  // after the Esc prefix, typing goes on as before
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();

    escThen(tmux, "q");
    ASSERT_TRUE(tmux.waitForText("Save it?")) << tmux.screenText();
    tmux.sendKeys({"n", "Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_TRUE(tmux.waitForText("[screen is terminating]")) << tmux.screenText();
    EXPECT_EQ(readFile(tmux.folder() + "/data.bin"), "A" + RECORD.substr(1));
}

}  // namespace
