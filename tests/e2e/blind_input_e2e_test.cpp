// Input that must not reach a file in a real terminal (tmux): keys typed
// while the terminal is too small to show the screen, the tail of an
// over-long escape sequence that arrives in more than one read, and a name
// relative to a working directory that was removed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

const std::string CONTENT(300, 'a');

class BlindInput : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
        std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << CONTENT;
        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    }

    std::string file() { return readFile(tmux.folder() + "/data.bin"); }

    TmuxDriver tmux;
};

TEST_F(BlindInput, KeysWhileTheTerminalIsTooSmallAreNotActedOn) {
    tmux.resize(20, 70);
    ASSERT_TRUE(tmux.waitForText("too small")) << tmux.screenText();
    tmux.sendKeys({"M-x", "4", "1", "M-v"});  // Hex mode, a byte, Save
    ASSERT_TRUE(tmux.waitForQuiet());
    tmux.resize(25, 80);  // the resize is still taken
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_EQ(tmux.screenText().find("[*] Changed"), std::string::npos) << tmux.screenText();
    EXPECT_EQ(file(), CONTENT);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// Longer than one read of the terminal: the program sees it in pieces.
TEST_F(BlindInput, AnOverLongSequenceIsDroppedWholeAcrossReads) {
    tmux.sendKeys({"M-x"});
    tmux.sendLiteral("\x1b[" + std::string(6000, '1') + "A");
    tmux.sendKeys({"M-v"});
    ASSERT_TRUE(tmux.waitForQuiet());
    EXPECT_EQ(tmux.screenText().find("[*] Changed"), std::string::npos) << tmux.screenText();
    EXPECT_EQ(file(), CONTENT);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

TEST(RemovedDirectory, ARelativeNameOpensNothing) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxDriver tmux;
    const std::string work = tmux.folder() + "/work";
    std::filesystem::create_directory(work);
    std::ofstream(work + "/data.bin", std::ios::binary) << CONTENT;
    ASSERT_TRUE(tmux.start({"data.bin"}, work));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    std::filesystem::remove_all(work);
    // Counted from the root instead, this would be /etc/hostname.
    tmux.sendKeys({"M-w"});
    ASSERT_TRUE(tmux.waitForText("File:")) << tmux.screenText();
    tmux.sendLiteral("etc/hostname");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Unable to open C:ETC/HOSTNAME")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Current directory no longer exists"), std::string::npos);
    tmux.sendKeys({"Escape", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

}  // namespace
