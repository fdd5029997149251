// The editor's main flows in a real terminal (tmux): edit, save, navigate
// with keys and the mouse, quit, and start again with the saved options.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

// 600 bytes: records 1 and 2 full of 'a' and 'b', record 3 of 88 'c'.
std::string threeRecords() {
    return std::string(256, 'a') + std::string(256, 'b') + std::string(88, 'c');
}

class Editor : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    void startOn(TmuxDriver& t, const std::string& content) {
        std::ofstream(t.folder() + "/data.bin", std::ios::binary) << content;
        ASSERT_TRUE(t.start({"data.bin"}));
        ASSERT_TRUE(t.waitForText(TITLE)) << t.screenText();
    }
    std::string file() { return readFile(tmux.folder() + "/data.bin"); }
    TmuxDriver tmux;
};

TEST_F(Editor, HexDigitsNextRecordAndYesSaveTheByte) {
    startOn(tmux, threeRecords());
    tmux.sendKeys({"M-x", "4"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    tmux.sendKeys({"2", "PageDown"});
    ASSERT_TRUE(tmux.waitForText("Record may be altered. Save it? N")) << tmux.screenText();
    tmux.sendKeys({"y", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Record: 2/3")) << tmux.screenText();
    std::string bytes = file();
    ASSERT_EQ(bytes.size(), 600u);
    EXPECT_EQ(bytes[0], 0x42);
    EXPECT_EQ(bytes.substr(1), threeRecords().substr(1));
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST_F(Editor, AsciiTypingOnThePartialRecordKeepsTheFileLength) {
    startOn(tmux, threeRecords());
    tmux.sendKeys({"C-End", "M-a"});
    ASSERT_TRUE(tmux.waitForText("Record: 3/3")) << tmux.screenText();
    tmux.sendKeys({"Z", "M-v"});
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) { return file()[512] == 'Z'; }));
    EXPECT_EQ(file().size(), 600u);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// A byte offset on the command line, then in the Jump field, relative to
// the cursor and back.
TEST_F(Editor, OffsetsOnTheCommandLineAndInJumpPutTheCursorOnTheirByte) {
    std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << threeRecords();
    ASSERT_TRUE(tmux.start({"+0x12B", "data.bin"}));
    ASSERT_TRUE(tmux.waitForText("Position: 300/600")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Record: 2/3"), std::string::npos);
    tmux.sendKeys({"M-j", "+", "@", "2", "1", "2", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Position: 512/600")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Record: 2/3"), std::string::npos);
    tmux.sendKeys({"M-j", "x", "2", "0", "0", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Position: 513/600")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Record: 3/3"), std::string::npos);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST_F(Editor, ClicksMoveTheCursorAndRunCommands) {
    startOn(tmux, threeRecords());
    tmux.click(5, 31);  // the low digit of byte 8 on grid line 3
    ASSERT_TRUE(tmux.waitForText("Offset: 56 [x38]")) << tmux.screenText();
    tmux.click(8, 75);  // Next
    ASSERT_TRUE(tmux.waitForText("Record: 2/3")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Position: 313/600"), std::string::npos);
    tmux.click(5, 74);  // First
    ASSERT_TRUE(tmux.waitForText("Record: 1/3")) << tmux.screenText();
    tmux.click(13, 75);  // Quit
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// A click made while a dialog that ignores the mouse is open goes to no
// one: closing the dialog does not run it.
TEST_F(Editor, AClickInTheHelpIsNotActedOnAfterItCloses) {
    startOn(tmux, threeRecords());
    tmux.sendKeys({"M-h"});
    ASSERT_TRUE(tmux.waitForText("[ Items ]")) << tmux.screenText();
    tmux.click(8, 75);  // where the word Next is under the help
    ASSERT_TRUE(tmux.waitForQuiet(300));
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("Position:")) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet(300));
    EXPECT_NE(tmux.screenText().find("Record: 1/3"), std::string::npos) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// The warning a click past the end raises closes on the screen by itself,
// and the mouse goes on working afterwards.
TEST_F(Editor, AfterTheWarningOfAClickPastTheEndTheMouseStillWorks) {
    startOn(tmux, std::string(259, 'a'));
    tmux.sendKeys({"PageDown"});
    ASSERT_TRUE(tmux.waitForText("Record: 2/2")) << tmux.screenText();
    tmux.click(5, 31);  // byte 56 of a record that holds 3
    ASSERT_TRUE(tmux.waitForText("Cursor is beyond End-Of-File")) << tmux.screenText();
    EXPECT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find("End-Of-File") == std::string::npos;
    }, 6000)) << tmux.screenText();
    EXPECT_EQ(tmux.paneFormat("#{mouse_any_flag}"), "1");
    tmux.click(2, 8);  // byte 1
    EXPECT_TRUE(tmux.waitForText("Position: 258/259")) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// A button held on a command repeats it while nothing else comes in (the
// editor wakes for the repeat on its own), and stops when it is let go.
TEST_F(Editor, AHeldButtonRepeatsTheCommandUntilItIsLetGo) {
    startOn(tmux, std::string(100 * 256, 'x'));
    const std::string next = "76;9";  // the word Next: column 75, row 8 from 0
    tmux.sendLiteral("\x1b[<0;" + next + "M");
    ASSERT_TRUE(tmux.waitForText("Record: 4/100")) << tmux.screenText();
    tmux.sendLiteral("\x1b[<0;" + next + "m");
    ASSERT_TRUE(tmux.waitForQuiet(600));
    const std::string let_go = tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet(600));
    EXPECT_EQ(tmux.screenText(), let_go);
    EXPECT_EQ(let_go.find("Record: 100/100"), std::string::npos);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST_F(Editor, TheNextRunFindsTheOptionsOfTheLast) {
    startOn(tmux, threeRecords());
    tmux.sendKeys({"M-x", "M-u", "M-r"});  // Hex, AutoSave on, Confirm off
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find("[√] AutoSave   [■] Hex") != std::string::npos &&
               s.find("[ ] Confirm") != std::string::npos;
    })) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    ASSERT_EQ(tmux.waitForExit(), 0);
    std::string config = readFile(tmux.folder() + "/ravel.cfg");
    ASSERT_EQ(config.size(), 115u);
    EXPECT_EQ(static_cast<uint8_t>(config[113]), 0x2A);  // PrintOnly, AutoSave, Hex
    EXPECT_EQ(config[114], 0);

    // Same folder, same program copy: the second run reads that file.
    ASSERT_TRUE(tmux.start({"data.bin"}));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    std::string screen = tmux.screenText();
    EXPECT_NE(screen.find("[√] AutoSave   [■] Hex"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[ ] Confirm"), std::string::npos) << screen;
    // AutoSave: leaving a changed record saves it without a question.
    tmux.sendKeys({"7", "1", "PageDown"});
    ASSERT_TRUE(tmux.waitForText("Record: 2/3")) << tmux.screenText();
    EXPECT_EQ(file()[0], 'q');
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// Writes past 1 KiB fail, as on a full disk: a save there is reported, the
// changed record stays, and neither a move nor Quit loses it.
TEST_F(Editor, AFailedSaveKeepsTheRecordAndTheProgram) {
    const std::string original(2000, '\x11');  // records 5 to 8 lie past the limit
    tmux.limitFileSize(1);
    startOn(tmux, original);
    tmux.sendKeys({"C-End", "M-x"});
    ASSERT_TRUE(tmux.waitForText("Record: 8/8")) << tmux.screenText();
    tmux.sendKeys({"4", "1"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    tmux.sendKeys({"PageUp"});
    ASSERT_TRUE(tmux.waitForText("Record may be altered. Save it?")) << tmux.screenText();
    tmux.sendKeys({"y", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Unable to save record 8")) << tmux.screenText();
    tmux.sendKeys({"Escape"});  // Esc ends the message at once
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find("Unable to save") == std::string::npos;
    })) << tmux.screenText();
    std::string screen = tmux.screenText();
    EXPECT_NE(screen.find("Record: 8/8"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[*] Changed"), std::string::npos) << screen;
    EXPECT_NE(screen.find("41 11 11"), std::string::npos) << screen;

    // Quit with yes fails the same way and the editor stays.
    tmux.sendKeys({"M-q"});
    ASSERT_TRUE(tmux.waitForText("Record may be altered. Save it?")) << tmux.screenText();
    tmux.sendKeys({"y", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Unable to save record 8")) << tmux.screenText();
    EXPECT_FALSE(tmux.waitForExit(500).has_value());
    EXPECT_EQ(file(), original);

    // No leaves without saving.
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find("Unable to save") == std::string::npos;
    })) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    ASSERT_TRUE(tmux.waitForText("Record may be altered. Save it?")) << tmux.screenText();
    tmux.sendKeys({"n", "Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(file(), original);
}

}  // namespace
