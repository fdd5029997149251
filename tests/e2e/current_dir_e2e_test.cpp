// A name relative to a current directory that the DOS form cannot carry is
// refused with the reason, never opened as another file: a directory whose
// path is longer than the system can tell, and one whose name holds "\".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_files.h"
#include "e2e_process.h"
#include "tmux_driver.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* CONTENT = "abc";

TEST(CurrentDirectory, APathTooLongToTellIsReportedAsSuch) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    // bash goes down 25 folders of 200 characters (past the system's 4096)
    // one at a time, falling back to relative steps where the whole path is
    // too long, then runs the editor there.
    TmuxDriver tmux("/bin/bash");
    const std::string top = tmux.folder();
    fs::copy_file(RAVEL_BINARY, top + "/editor");
    std::ofstream(top + "/deep.sh") << "d=$(printf '%0200d' 0)\n"
                                       "i=0\n"
                                       "while [ $i -lt 25 ]; do mkdir \"$d\" && cd \"$d\" || exit 9; "
                                       "i=$((i+1)); done\n"
                                       "printf abc > data.bin\n"
                                       "exec " << shellQuote(top + "/editor") << " data.bin\n";
    ASSERT_TRUE(tmux.start({top + "/deep.sh"}));
    EXPECT_TRUE(tmux.waitForText("Current directory's path is too long")) << tmux.screenText();
    EXPECT_NE(tmux.screenText().find("Unable to open C:DATA.BIN"), std::string::npos) << tmux.screenText();
    tmux.sendKeys({"Escape", "Escape", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    quietly("rm -rf " + shellQuote(top + "/" + std::string(200, '0')));
}

TEST(CurrentDirectory, ANameHoldingABackslashIsNotTakenForAnother) {
    if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    TmuxDriver tmux;
    const std::string top = tmux.folder();
    // In DOS form both folders would read C:\...\A\B.
    fs::create_directories(top + "/a\\b");
    fs::create_directories(top + "/a/b");
    std::ofstream(top + "/a\\b/data.bin") << CONTENT;
    std::ofstream(top + "/a/b/data.bin") << CONTENT;
    ASSERT_TRUE(tmux.start({"data.bin"}, top + "/a\\b"));
    EXPECT_TRUE(tmux.waitForText("Current directory's name holds a \\")) << tmux.screenText();
    tmux.sendKeys({"Escape", "Escape", "M-x", "4", "1", "M-v", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(readFile(top + "/a/b/data.bin"), CONTENT);
    EXPECT_EQ(readFile(top + "/a\\b/data.bin"), CONTENT);
}

}  // namespace
