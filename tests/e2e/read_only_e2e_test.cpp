// Read-only files in a real terminal: a file the system will not open for
// writing opens for viewing, and typing into it changes nothing. Root may
// write any file whatever its mode, so the cases are ones that refuse root
// too (the running program's own file, a file on a read-only mount), and a
// file of mode 444 opened by an ordinary user (nobody, when the tests run as
// root), and one that user may not read at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e_files.h"
#include "e2e_process.h"
#include "tmux_driver.h"

namespace {

constexpr int NOBODY_ID = 65534;  // Debian's nobody and nogroup

class ReadOnlyFile : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    void TearDown() override {
        if (!mount_.empty()) quietly("umount " + mount_);
        if (!mount_.empty()) ::rmdir(mount_.c_str());
    }
    // Views path, tries a hex digit and Clear, and quits.
    void viewAndTryToChange(const std::string& path) {
        ASSERT_TRUE(tmux.start({path}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
        EXPECT_TRUE(tmux.waitForText("[Read-only]")) << tmux.screenText();
        tmux.sendKeys({"M-x", "4"});
        EXPECT_TRUE(tmux.waitForText("File is read-only")) << tmux.screenText();
        tmux.sendKeys({"Escape", "M-q"});
        EXPECT_EQ(tmux.waitForExit(), 0);
    }
    TmuxDriver tmux;
    std::string mount_;
};

TEST_F(ReadOnlyFile, TheRunningProgramsOwnFileOpensForViewing) {
    std::string before = readFile(tmux.programPath());
    viewAndTryToChange("ravel");
    EXPECT_EQ(readFile(tmux.programPath()), before);
}

TEST_F(ReadOnlyFile, AFileOnAReadOnlyMountOpensForViewing) {
    char pattern[] = "/tmp/ravel-ro-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mount_ = pattern;
    if (!quietly("mount -t tmpfs tmpfs " + mount_)) {
        ::rmdir(mount_.c_str());
        mount_.clear();
        GTEST_SKIP() << "cannot make a read-only mount here (not root, or no mount rights)";
    }
    std::ofstream(mount_ + "/data.bin", std::ios::binary) << std::string(300, 'a');
    ASSERT_TRUE(quietly("mount -o remount,ro " + mount_));
    viewAndTryToChange(mount_ + "/data.bin");
    EXPECT_EQ(readFile(mount_ + "/data.bin"), std::string(300, 'a'));
}

TEST_F(ReadOnlyFile, AFileWithoutWritePermissionOpensForViewing) {
    if (::geteuid() == 0) {
        // Root may write a file of mode 444: an ordinary user runs the
        // program, in a folder open to it (ravel.cfg is made there).
        ASSERT_EQ(::chmod(tmux.folder().c_str(), 0777), 0);
        tmux.runAs(NOBODY_ID, NOBODY_ID);
    }
    std::string path = tmux.folder() + "/data.bin";
    std::ofstream(path, std::ios::binary) << std::string(300, 'a');
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    viewAndTryToChange("data.bin");
    EXPECT_EQ(readFile(path), std::string(300, 'a'));
    struct stat config;
    ASSERT_EQ(::stat((tmux.folder() + "/ravel.cfg").c_str(), &config), 0);
    if (::geteuid() == 0) {
        EXPECT_EQ(config.st_uid, static_cast<uid_t>(NOBODY_ID)) << "ran as root";
    }
}

// A file its user may not read is refused with the system's reason. Root
// reads every file: an ordinary user runs the program then.
TEST_F(ReadOnlyFile, AFileThatCannotBeReadGivesThePermissionReason) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(tmux.folder().c_str(), 0777), 0);
        tmux.runAs(NOBODY_ID, NOBODY_ID);
    }
    std::string path = tmux.folder() + "/secret.bin";
    std::ofstream(path, std::ios::binary) << "x";
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    ASSERT_TRUE(tmux.start({"secret.bin"}));
    ASSERT_TRUE(tmux.waitForText("Unable to open")) << tmux.screenText();
    EXPECT_TRUE(tmux.waitForText("Permission denied")) << tmux.screenText();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("File:")) << tmux.screenText();
    tmux.sendKeys({"Escape", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

}  // namespace
