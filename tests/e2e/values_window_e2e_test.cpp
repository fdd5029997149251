// The data inspector in a real terminal: Alt-D over the screen, the values
// following the cursor, a typed value written and saved.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_files.h"
#include "tmux_driver.h"

namespace {

// Drives the editor in tmux over a 300-byte scratch file, polling the screen, and after the save
// the file itself, before the steps that depend on them. The cursor moves to offset 1 first, so
// the write lands there and byte 0 must stay zero.
TEST(InspectorE2e, ShowsTheValuesFollowsTheCursorAndWritesATypedValue) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxDriver tmux;
    std::string bytes(300, '\0');
    bytes[1] = '\x01';  // 0100h little-endian at offset 0: 256
    std::ofstream(tmux.folder() + "/data.bin", std::ios::binary) << bytes;
    ASSERT_TRUE(tmux.start({"data.bin"}));
    ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();

    tmux.sendKeys({"M-d"});
    // The trailing space ends the number, so 2560 would not match.
    ASSERT_TRUE(tmux.waitForText("16 u:256 ")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Little-endian (shown first)"), std::string::npos);
    tmux.sendKeys({"Right"});
    ASSERT_TRUE(tmux.waitForText("Values at file offset 1 [x1]")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find(" 8 u:1   s:1    x:01  b:00000001"), std::string::npos);

    tmux.sendKeys({"b", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Value:")) << tmux.screenText();
    tmux.sendLiteral("u16 0xBEEF");
    tmux.sendKeys({"Enter"});
    // 48879 is BEEFh read high byte first; low byte first, the same two bytes would give EFBEh,
    // 61374.
    ASSERT_TRUE(tmux.waitForText("16 u:48879 ")) << tmux.screenText();
    tmux.sendKeys({"Escape", "M-v"});
    ASSERT_TRUE(tmux.waitFor([&](const std::string&) {
        // The explicit length 4 is needed: the literal starts with a NUL, which would otherwise
        // end it as an empty string.
        return readFile(tmux.folder() + "/data.bin").substr(0, 4) == std::string("\0\xBE\xEF\0", 4);
    })) << tmux.screenText();
    EXPECT_EQ(readFile(tmux.folder() + "/data.bin").size(), 300u);
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

}  // namespace
