// The terminal backend under a probe program that shows what it reads:
// keys as tmux sends them, mouse clicks, the mouse switched off and on, and
// standard output held back while the full screen is up.
#include <gtest/gtest.h>

#include <string>

#include "tmux_driver.h"

namespace {

// Runs a probe program inside tmux and checks the terminal backend from outside, through the text
// on the screen, tmux's own mouse flags and the exit status. GoogleTest builds a new fixture for
// each test, so each one has its own driver and probe, and the probe's key numbers start again
// from 1. Tests that need the full screen call startProbe before they send input.
class Backend : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    void startProbe(const std::vector<std::string>& args = {}) {
        ASSERT_TRUE(tmux.start(args));
        ASSERT_TRUE(tmux.waitForText("probe ready")) << tmux.screenText();
    }
    TmuxDriver tmux{RAVEL_PROBE_BINARY};
};

TEST_F(Backend, KeysArriveAsTheirKeyCodes) {
    // The code is the text the probe shows, four hex digits. For plain characters the low byte is
    // the ASCII code, so x and X share 2D and differ in 78 and 58; the Alt keys listed have 00
    // there.
    struct Case {
        const char* tmux_key;
        const char* code;
    };
    const Case cases[] = {
        {"Escape", "011B"}, {"Enter", "1C0D"},  {"Tab", "0F09"},    {"BSpace", "0E08"},
        {"C-BSpace", "0E7F"}, {"C-t", "1414"},  {"C-g", "2207"},    {"C-h", "2308"},
        {"/", "352F"},      {"?", "353F"},      {"x", "2D78"},      {"X", "2D58"},
        {"Space", "3920"},  {"M-a", "1E00"},    {"M-z", "2C00"},    {"M-1", "7800"},
        {"M-0", "8100"},    {"F1", "3B00"},     {"F10", "4400"},    {"IC", "5200"},
        {"DC", "5300"},     {"Home", "4700"},   {"End", "4F00"},    {"PPage", "4900"},
        {"NPage", "5100"},  {"Up", "4800"},     {"Left", "4B00"},   {"C-Left", "7300"},
        {"C-Right", "7400"}, {"C-Home", "7700"}, {"C-End", "7500"}, {"C-c", "2E03"},
        {"KPEnter", "1C0D"},
    };
    startProbe();
    int n = 0;
    for (const Case& c : cases) {
        tmux.sendKeys({c.tmux_key});
        // The running number tells a new key from an earlier one with the same code: Enter and
        // KPEnter both give 1C0D.
        std::string expected = "key #" + std::to_string(++n) + " " + c.code;
        EXPECT_TRUE(tmux.waitForText(expected, 2000))
            << c.tmux_key << ": " << tmux.screenLines().at(1);
        // A wrong code under the right number lets the loop go on. The space after the number
        // keeps "key #1 " from matching "key #10 ".
        if (tmux.screenText().find("key #" + std::to_string(n) + " ") == std::string::npos)
            return;  // out of step: later keys would all fail
    }
}

TEST_F(Backend, ClicksArriveAndMouseReportingFollowsTheProgram) {
    startProbe();
    EXPECT_EQ(tmux.paneFormat("#{mouse_sgr_flag}#{mouse_button_flag}"), "11");
    tmux.click(5, 10);
    EXPECT_TRUE(tmux.waitForText("click 5 10")) << tmux.screenText();
    tmux.click(24, 79);
    EXPECT_TRUE(tmux.waitForText("click 24 79")) << tmux.screenText();

    // Switched off: the terminal stops reporting, so text can be selected.
    tmux.sendKeys({"M-m"});
    // Polled, since the probe handles the key some time after sendKeys; the screen text is ignored
    // and tmux is asked for the flag instead.
    EXPECT_TRUE(tmux.waitFor([&](const std::string&) {
        return tmux.paneFormat("#{mouse_any_flag}") == "0";
    }));
    tmux.sendKeys({"M-m"});
    EXPECT_TRUE(tmux.waitFor([&](const std::string&) {
        return tmux.paneFormat("#{mouse_any_flag}") == "1";
    }));
    tmux.click(3, 4);
    EXPECT_TRUE(tmux.waitForText("click 3 4")) << tmux.screenText();
}

TEST_F(Backend, OutputHeldDuringTheFullScreenAppearsAfterIt) {
    startProbe();
    tmux.sendKeys({"w"});
    // Once the w key is shown (77 is its ASCII code), finding no held text on the screen means
    // something.
    ASSERT_TRUE(tmux.waitForText("key #1 1177"));
    EXPECT_EQ(tmux.screenText().find("written while"), std::string::npos);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 7);
    EXPECT_TRUE(tmux.waitForText("goodbye from the probe"));
    std::string screen = tmux.screenText();
    size_t marker = screen.find(TmuxDriver::SHELL_MARKER);
    size_t held = screen.find("written while the screen was up");
    ASSERT_NE(held, std::string::npos) << screen;
    // A missing marker gives npos, the largest size_t, so this fails then too.
    EXPECT_LT(marker, held);
    EXPECT_LT(held, screen.find("goodbye from the probe"));
    EXPECT_EQ(screen.find("probe ready"), std::string::npos);
}

TEST_F(Backend, AnExitBeforeDrawingPrintsPlainly) {
    // Started directly, as startProbe would wait for the ready text of the full screen.
    ASSERT_TRUE(tmux.start({"early"}));
    EXPECT_EQ(tmux.waitForExit(), 1);
    EXPECT_TRUE(tmux.waitForText(std::string(TmuxDriver::SHELL_MARKER) + "\nearly message\n"))
        << tmux.screenText();
}

}  // namespace
