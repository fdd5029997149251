// Disks and partitions in a real terminal, tried on loop devices made for
// each test over a sparse image file: the device opens like a disk image,
// a save reaches the image after the device question, a mounted device
// opens for viewing only, a device held for writing cannot be mounted, and
// devices past 4 GiB and up to 1 PiB work. Each loop device is detached
// (and unmounted) when its test ends, however it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "e2e_files.h"
#include "harness/loop_device.h"
#include "harness/sparse_file.h"
#include "tmux_driver.h"

namespace {

constexpr int64_t MiB = int64_t{1} << 20;
constexpr int64_t GiB = int64_t{1} << 30;
constexpr int64_t PiB = int64_t{1} << 50;

class BlockDeviceE2e : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    std::string image() const { return tmux.folder() + "/disk.img"; }
    // A sparse image of this length with a loop device over it; skips the
    // test when either cannot be made here.
    void attach(int64_t length, const std::string& image_path = "") {
        const std::string path = image_path.empty() ? image() : image_path;
        if (!makeSparseFile(path, length)) GTEST_SKIP() << "no room for a sparse image";
        loop = std::make_unique<LoopDevice>(path);
        SKIP_WITHOUT_LOOP_DEVICE(*loop);
    }
    void start() {
        ASSERT_TRUE(tmux.start({loop->device()}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    }
    bool shows(const std::string& text) {
        return tmux.screenText().find(text) != std::string::npos;
    }
    // Alt-J to record n, until the Record field reads record_field.
    void jumpTo(const std::string& n, const std::string& record_field) {
        tmux.sendKeys({"M-j"});
        ASSERT_TRUE(tmux.waitForText("Jump to Record:")) << tmux.screenText();
        tmux.sendLiteral(n);
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitForText(record_field)) << tmux.screenText();
    }
    void saveAnsweringTheDeviceQuestion(int64_t record) {
        tmux.sendKeys({"M-v"});
        const std::string question =
            "Write record " + std::to_string(record) + " to device " + loop->device() + "?";
        ASSERT_TRUE(tmux.waitForText(question)) << tmux.screenText();
        tmux.sendKeys({"y", "Enter"});
        ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
            return s.find("[*] Changed") == std::string::npos &&
                   s.find("Write record") == std::string::npos;
        })) << tmux.screenText();
    }
    // Opens name, which may not be written, and tries a change: refused
    // with the reason, and nothing reaches the image.
    void viewAndTryToChange(const std::string& name, const std::string& reason) {
        ASSERT_TRUE(tmux.start({name}));
        ASSERT_TRUE(tmux.waitForText("[Read-only device]")) << tmux.screenText();
        tmux.sendKeys({"M-x", "4"});
        EXPECT_TRUE(tmux.waitForText("Device is read-only")) << tmux.screenText();
        EXPECT_TRUE(shows(reason)) << tmux.screenText();
        tmux.sendKeys({"Escape"});
        quit();
        EXPECT_EQ(readFileAt(image(), 0, 1), std::string(1, '\0'));
    }
    void quit() {
        tmux.sendKeys({"M-q"});
        EXPECT_EQ(tmux.waitForExit(), 0);
    }
    TmuxDriver tmux;
    std::unique_ptr<LoopDevice> loop;  // detached before the folder with its image goes
};

TEST_F(BlockDeviceE2e, OpensAndMovesAboutLikeADiskImage) {
    attach(MiB);
    if (IsSkipped()) return;
    writeFileAt(image(), 0, "FIRST");
    writeFileAt(image(), 1999 * 256 + 7, "NEEDLE");  // record 2000, offset 7
    writeFileAt(image(), MiB - 4, "LAST");
    start();
    EXPECT_TRUE(shows("File: " + loop->dosName() + " [Device]")) << tmux.screenText();
    EXPECT_TRUE(shows("Record: 1/4096 ")) << tmux.screenText();
    EXPECT_TRUE(shows("Position: 1/1048576 ")) << tmux.screenText();
    EXPECT_TRUE(shows("FIRST")) << tmux.screenText();

    tmux.sendKeys({"C-End"});
    ASSERT_TRUE(tmux.waitForText("Record: 4096/4096")) << tmux.screenText();
    EXPECT_TRUE(shows("LAST")) << tmux.screenText();

    ASSERT_NO_FATAL_FAILURE(jumpTo("3", "Record: 3/4096"));

    tmux.sendKeys({"M-s"});
    ASSERT_TRUE(tmux.waitForText("String:")) << tmux.screenText();
    tmux.sendLiteral("NEEDLE");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Record: 2000/4096")) << tmux.screenText();
    EXPECT_TRUE(shows("Offset: 7 [x07] = 078 [x4E]")) << tmux.screenText();
    quit();
}

TEST_F(BlockDeviceE2e, ASaveReachesTheImageOnceTheDeviceQuestionIsAnswered) {
    attach(MiB);
    if (IsSkipped()) return;
    writeFileAt(image(), 512, "abc");
    start();
    ASSERT_NO_FATAL_FAILURE(jumpTo("3", "Record: 3/4096"));
    tmux.sendKeys({"M-x", "4", "1"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    saveAnsweringTheDeviceQuestion(3);
    quit();
    EXPECT_EQ(readFileAt(image(), 511, 5), std::string("\0Abc\0", 5));
}

// A device that stops taking writes while open (write-protected under the
// editor, as a memory card's switch or a failing disk does): the save is
// reported and the record stays changed, as for a file.
TEST_F(BlockDeviceE2e, AFailedWriteIsReportedAndTheRecordKept) {
    attach(MiB);
    if (IsSkipped()) return;
    start();
    ASSERT_TRUE(loop->writeProtect());
    tmux.sendKeys({"M-x", "4", "1", "M-v"});
    ASSERT_TRUE(tmux.waitForText("to device " + loop->device() + "?")) << tmux.screenText();
    tmux.sendKeys({"y", "Enter"});
    EXPECT_TRUE(tmux.waitForText("Unable to save record 1")) << tmux.screenText();
    EXPECT_TRUE(shows("Operation not permitted")) << tmux.screenText();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find("Unable to save") == std::string::npos;
    })) << tmux.screenText();
    EXPECT_TRUE(shows("[*] Changed")) << tmux.screenText();
    EXPECT_TRUE(shows("41 00")) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    ASSERT_TRUE(tmux.waitForText("Record may be altered. Save it?")) << tmux.screenText();
    tmux.sendKeys({"n", "Enter"});
    EXPECT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(readFileAt(image(), 0, 1), std::string(1, '\0'));
}

// A device the system will not open for writing opens for viewing, and a
// change says why.
TEST_F(BlockDeviceE2e, AWriteProtectedDeviceOpensForViewing) {
    attach(MiB);
    if (IsSkipped()) return;
    ASSERT_TRUE(loop->writeProtect());
    viewAndTryToChange(loop->device(), "Device is write-protected");
}

// An ordinary user, through a node of the device that only root may write.
TEST_F(BlockDeviceE2e, ADeviceWithoutWritePermissionOpensForViewing) {
    constexpr int NOBODY_ID = 65534;  // Debian's nobody and nogroup
    attach(MiB);
    if (IsSkipped()) return;
    const std::string node = tmux.folder() + "/disk";
    ASSERT_EQ(::chmod(tmux.folder().c_str(), 0777), 0);  // for nobody's ravel.cfg
    ASSERT_EQ(::mknod(node.c_str(), S_IFBLK | 0644, loop->number()), 0);
    tmux.runAs(NOBODY_ID, NOBODY_ID);
    viewAndTryToChange(node, "Permission denied");
}

TEST_F(BlockDeviceE2e, AMountedDeviceOpensForViewingOnlyAndSaysWhy) {
    attach(8 * MiB);
    if (IsSkipped()) return;
    std::string why;
    if (!loop->mountNewFileSystem(&why)) GTEST_SKIP() << "cannot mount a file system here: " << why;
    const std::string boot_block = readFileAt(image(), 0, 256);
    start();
    EXPECT_TRUE(shows("File: " + loop->dosName() + " [Device in use]")) << tmux.screenText();
    for (const char* change : {"4", "M-c", "M-v"}) {
        SCOPED_TRACE(change);
        tmux.sendKeys({"M-x", change});
        EXPECT_TRUE(tmux.waitForText("Device is read-only")) << tmux.screenText();
        EXPECT_TRUE(shows("Device is in use")) << tmux.screenText();
        tmux.sendKeys({"Escape"});
        ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
            return s.find("Device is read-only") == std::string::npos;
        })) << tmux.screenText();
    }
    quit();
    EXPECT_EQ(readFileAt(image(), 0, 256), boot_block);
}

TEST_F(BlockDeviceE2e, ADeviceOpenForWritingCannotBeMounted) {
    attach(8 * MiB);
    if (IsSkipped()) return;
    std::string why;
    if (!loop->makeFileSystem(&why)) GTEST_SKIP() << why;
    start();
    ASSERT_TRUE(shows("[Device]")) << tmux.screenText();
    EXPECT_FALSE(loop->mountSucceeds());
    quit();
    // Once the editor has let go, the same mount works: it was the editor's hold.
    EXPECT_TRUE(loop->mountSucceeds());
}

// Another program holding the device for writing (here a second editor)
// makes it in use as a mount does.
TEST_F(BlockDeviceE2e, ASecondEditorOnTheSameDeviceOnlyViewsIt) {
    attach(MiB);
    if (IsSkipped()) return;
    start();
    ASSERT_TRUE(shows("[Device]")) << tmux.screenText();
    TmuxDriver second;
    ASSERT_TRUE(second.start({loop->device()}));
    EXPECT_TRUE(second.waitForText("File: " + loop->dosName() + " [Device in use]"))
        << second.screenText();
    second.sendKeys({"M-q"});
    EXPECT_EQ(second.waitForExit(), 0);
    quit();
}

TEST_F(BlockDeviceE2e, ASaveOnADevicePast4GiBLandsExactly) {
    attach(5 * GiB);
    if (IsSkipped()) return;
    const int64_t record_start = 4 * GiB + 256;  // record 16777218
    writeFileAt(image(), record_start, "abc");
    writeFileAt(image(), record_start - 4 * GiB, "abc");  // where a 32-bit offset would wrap to
    start();
    EXPECT_TRUE(shows("Record: 1/20971520 ")) << tmux.screenText();
    EXPECT_TRUE(shows("Position: 1/5368709120 ")) << tmux.screenText();
    ASSERT_NO_FATAL_FAILURE(jumpTo("16777218", "Record: 16777218/20971520"));
    tmux.sendKeys({"M-x", "4", "1"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    saveAnsweringTheDeviceQuestion(16777218);
    quit();
    EXPECT_EQ(readFileAt(image(), record_start, 3), "Abc");
    EXPECT_EQ(readFileAt(image(), record_start - 4 * GiB, 3), "abc");
}

// Only tmpfs takes a sparse image of 1 PiB.
TEST_F(BlockDeviceE2e, DevicesOpenUpTo1PiBAndAreRefusedPastIt) {
    struct Case {
        int64_t bytes;
        const char* shown;
    };
    const Case cases[] = {
        {PiB, "Record: 1/4398046511104 "},
        {PiB + 512, "Devices larger than 1 PiB cannot be edited"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        char folder[] = "/dev/shm/ravel-e2e-XXXXXX";
        if (::mkdtemp(folder) == nullptr) GTEST_SKIP() << "no /dev/shm";
        const std::string huge = std::string(folder) + "/huge.img";
        attach(c.bytes, huge);
        // The image's space comes back with the device; its name can go now.
        ::unlink(huge.c_str());
        ::rmdir(folder);
        if (IsSkipped()) return;
        ASSERT_TRUE(tmux.start({loop->device()}));
        EXPECT_TRUE(tmux.waitForText(c.shown)) << tmux.screenText();
        loop.reset();
    }
}

}  // namespace
