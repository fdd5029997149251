// Where Alt does not reach the program (an xterm with TERM=vt100 sends Alt-x
// as an accented letter; tmux and screen in a default xterm the same): Esc
// and the letter give every command, however long the pause between them,
// and typing in View says how to start editing.
#include <gtest/gtest.h>

#include <chrono>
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

    tmux.sendKeys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    tmux.sendKeys({"x"});
    ASSERT_TRUE(tmux.waitForText("[■] Hex")) << tmux.screenText();
    tmux.sendKeys({"4", "1", "Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    tmux.sendKeys({"v"});
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
        return readFile(tmux.folder() + "/data.bin")[0] == 'A';
    })) << tmux.screenText();
    tmux.sendKeys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    tmux.sendKeys({"q"});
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

    xterm.keys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    xterm.keys({"x"});
    xterm.type("41");
    ASSERT_TRUE(xterm.waitForText("Offset: 1 [x01]")) << xterm.screenText();
    xterm.keys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    xterm.keys({"v"});
    ASSERT_TRUE(xterm.waitFor([&](const std::string&) {
        return readFile(xterm.folder() + "/data.bin")[0] == 'A';
    })) << xterm.screenText();
    xterm.keys({"Escape"});
    std::this_thread::sleep_for(PAUSE_AFTER_ESC);
    xterm.keys({"q"});
    EXPECT_EQ(xterm.waitForExit(), 0);
    // The program ran under vt100: it sent no request for the extended
    // keys that would have let Alt through.
    EXPECT_NE(xterm.output().find("TERM=\"vt100\""), std::string::npos);
    EXPECT_EQ(xterm.output().find("\x1b[>4"), std::string::npos);
}

}  // namespace
