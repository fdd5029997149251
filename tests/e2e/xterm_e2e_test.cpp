// The editor in a real xterm under Xvfb: the screen of a non-UTF-8 locale,
// and the keys and the wheel as xterm sends them (Alt letters, F1,
// Ctrl-Backspace). Skipped, with the reason, where X cannot be started.
//
// Set RAVEL_SCREENSHOTS to a folder to keep a PNG of each screen checked.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e_files.h"
#include "xterm_driver.h"

namespace {

constexpr const char* UTF8_LOCALE = "C.UTF-8";

std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

class Xterm : public testing::Test {
protected:
    void SetUp() override {
        std::string missing = XtermDriver::missingTools();
        if (!missing.empty()) GTEST_SKIP() << "cannot run xterm under Xvfb, missing: " << missing;
    }
    // Skips the test when no X server or xterm starts: the caller returns
    // when IsSkipped(), since a skip in a helper does not end the test.
    void startOn(const std::string& content, const std::string& locale) {
        std::ofstream(xterm.folder() + "/data.bin", std::ios::binary) << content;
        if (!xterm.start({"data.bin"}, {{"LC_ALL", locale}}))
            GTEST_SKIP() << "Xvfb or xterm did not start";
        ASSERT_TRUE(xterm.waitForText(TITLE)) << xterm.screenText();
    }
    void keepScreenshot(const std::string& name) {
        if (const char* folder = std::getenv("RAVEL_SCREENSHOTS"))
            xterm.screenshot(std::string(folder) + "/" + name + ".png");
    }
    std::string file() { return readFile(xterm.folder() + "/data.bin"); }
    XtermDriver xterm;
};

// In the C locale the boxes are drawn with xterm's line-drawing set and
// every glyph beyond ASCII has a stand-in: the program sends no byte above
// 7Fh at all, so none of the C1 controls 80h-9Fh.
TEST_F(Xterm, TheCLocaleScreenUsesTheLineDrawingSetAndSendsNoEightBitByte) {
    startOn(everyByte(), "C");
    if (IsSkipped()) return;  // no X server or xterm could be started
    xterm.keys({"alt+o"});  // PrintOnly off: the ASCII pane shows all 256 glyphs
    ASSERT_TRUE(xterm.waitForText("[ ] PrintOnly")) << xterm.screenText();
    std::string screen = xterm.screenText();
    keepScreenshot("locale-c");
    // The dump gives line-drawing characters as their VT100 letters: the
    // top left corner, then the top line.
    EXPECT_EQ(screen.substr(0, 4), " lqq") << screen;
    EXPECT_NE(screen.find("File: C:"), std::string::npos) << screen;

    std::string sent = xterm.output();
    EXPECT_NE(sent.find("\x1b(0"), std::string::npos);
    for (size_t i = 0; i < sent.size(); ++i)
        ASSERT_LT(static_cast<unsigned char>(sent[i]), 0x80) << "at byte " << i;
    xterm.keys({"alt+q"});
    EXPECT_EQ(xterm.waitForExit(), 0);
}

// In a Latin-1 locale the accented letters are the locale's own, the boxes
// still come from the line-drawing set, and no C1 control (80h-9Fh) is sent.
TEST_F(Xterm, TheLatin1ScreenShowsTheLocalesLettersAndSendsNoC1Control) {
    const char* latin1 = "en_US.ISO-8859-1";
    if (!std::setlocale(LC_CTYPE, latin1)) GTEST_SKIP() << "no " << latin1 << " locale";
    std::setlocale(LC_CTYPE, "C");
    startOn(everyByte(), latin1);
    if (IsSkipped()) return;  // no X server or xterm could be started
    xterm.keys({"alt+o"});  // PrintOnly off
    ASSERT_TRUE(xterm.waitForText("[ ] PrintOnly")) << xterm.screenText();
    std::string screen = xterm.screenText();
    keepScreenshot("locale-latin1");
    EXPECT_EQ(screen.substr(0, 4), " lqq") << screen;
    // Codes 80h-8Fh on grid line 8 of the ASCII pane, and E0h-EFh (Greek
    // letters, stand-ins but for the sharp s and the micro sign, which
    // Latin-1 has). xterm dumps its screen in UTF-8 whatever the locale.
    EXPECT_NE(screen.find("8 ÇüéâäàåçêëèïîìÄÅ"), std::string::npos) << screen;
    EXPECT_NE(screen.find("E aßGpSsµtFTOd8fen"), std::string::npos) << screen;

    std::string sent = xterm.output();
    for (size_t i = 0; i < sent.size(); ++i) {
        auto b = static_cast<unsigned char>(sent[i]);
        ASSERT_FALSE(b >= 0x80 && b <= 0x9F) << "C1 byte " << int(b) << " at " << i;
    }
    xterm.keys({"alt+q"});
    EXPECT_EQ(xterm.waitForExit(), 0);
}

// Alt-X and typing, Save with Alt-V, F1 for the help, the wheel as PgDn and
// PgUp, all as xterm sends them with the extended keys the program asks for.
TEST_F(Xterm, AltKeysF1AndTheWheel) {
    startOn(std::string(256, 'a') + std::string(256, 'b') + std::string(88, 'c'), UTF8_LOCALE);
    if (IsSkipped()) return;  // no X server or xterm could be started
    xterm.keys({"alt+x", "4", "1"});
    ASSERT_TRUE(xterm.waitForText("Offset: 1 [x01]")) << xterm.screenText();
    xterm.keys({"alt+v"});
    ASSERT_TRUE(xterm.waitFor([&](const std::string&) { return file()[0] == 'A'; }))
        << xterm.screenText();

    xterm.keys({"F1"});
    ASSERT_TRUE(xterm.waitForText("A binary file editor working on 256-byte records"))
        << xterm.screenText();
    keepScreenshot("help");
    xterm.keys({"Escape"});
    ASSERT_TRUE(xterm.waitForText("Record: 1/3")) << xterm.screenText();

    xterm.wheel(true);
    ASSERT_TRUE(xterm.waitForText("Record: 2/3")) << xterm.screenText();
    xterm.wheel(true);
    ASSERT_TRUE(xterm.waitForText("Record: 3/3")) << xterm.screenText();
    xterm.wheel(false);
    ASSERT_TRUE(xterm.waitForText("Record: 2/3")) << xterm.screenText();
    xterm.keys({"alt+q"});
    EXPECT_EQ(xterm.waitForExit(), 0);
}

// Newline mode left on by an earlier program (xterm would then take each
// line feed to the first column): the editor turns it off, so the status
// fields it reaches by a line feed are drawn where they belong.
TEST_F(Xterm, NewlineModeLeftOnChangesNothing) {
    wrapEditor(xterm.folder() + "/ravel", "printf '\\033[20h'\nexec \"$EDITOR\" \"$@\"");
    startOn(std::string(256, 'a'), UTF8_LOCALE);
    if (IsSkipped()) return;  // no X server or xterm could be started
    xterm.keys({"Right", "Right", "Right"});
    ASSERT_TRUE(xterm.waitForText("Offset: 3 [x03]")) << xterm.screenText();
    EXPECT_TRUE(xterm.waitForText("\n Position: 4/256 ")) << xterm.screenText();
    xterm.keys({"alt+q"});
    EXPECT_EQ(xterm.waitForExit(), 0);
}

// In the line editor Ctrl-Backspace empties the field and Backspace takes
// one character.
TEST_F(Xterm, CtrlBackspaceEmptiesTheField) {
    startOn(std::string(256, 'a'), UTF8_LOCALE);
    if (IsSkipped()) return;  // no X server or xterm could be started
    xterm.keys({"alt+s"});
    ASSERT_TRUE(xterm.waitForText("Search for hex values")) << xterm.screenText();
    xterm.type("abcdef");
    ASSERT_TRUE(xterm.waitForText("abcdef")) << xterm.screenText();
    xterm.keys({"ctrl+BackSpace"});
    xterm.type("xyz");
    ASSERT_TRUE(xterm.waitForText("xyz")) << xterm.screenText();
    // xterm sends 08h for Ctrl-Backspace: taken for Ctrl-H, it would have
    // left "abcdexyz".
    EXPECT_EQ(xterm.screenText().find("abc"), std::string::npos);
    xterm.keys({"BackSpace"});
    EXPECT_TRUE(xterm.waitFor([](const std::string& screen) {
        return screen.find("xyz") == std::string::npos && screen.find("xy") != std::string::npos;
    })) << xterm.screenText();
    xterm.keys({"Escape", "alt+q"});
    EXPECT_EQ(xterm.waitForExit(), 0);
}

}  // namespace
