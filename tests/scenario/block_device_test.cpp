// Block devices edited like files: the File field says it is a device, the
// size comes from the device, and the first write to it is asked once more,
// naming it. The device is a loop device over an image file in the test's
// folder, reached through a device node of its own on drive C: (C:\DEV\DISK),
// so what was written is read back from the image.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <memory>
#include <string>
#include <vector>

#include "harness/loop_device.h"
#include "harness/scenario.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"

namespace {

constexpr int RECORDS = 16;  // a device is a whole number of 512-byte sectors
constexpr const char* QUESTION = "Write record 1 to device /dev/disk?";

uint16_t K(char c) { return keyForChar(static_cast<uint8_t>(c)); }

// Record n (from 1) holds the byte n throughout.
std::string numberedImage(int records) {
    std::string bytes;
    for (int n = 1; n <= records; ++n) bytes += std::string(256, static_cast<char>(n));
    return bytes;
}

bool changedShown(const Screen& screen) { return contains(screen.text(22), "[*] Changed"); }

// Attaches a loop device to an image in the scenario's folder and makes the
// node C:\DEV\DISK for it; skips the test when loop devices cannot be made.
void attach(Scenario& s, const std::string& image, std::unique_ptr<LoopDevice>* loop) {
    s.writeFile("disk.img", image);
    *loop = std::make_unique<LoopDevice>(s.path("disk.img"));
    SKIP_WITHOUT_LOOP_DEVICE(**loop);
    s.makeDir("dev");
    ASSERT_EQ(::mknod(s.path("dev/disk").c_str(), S_IFBLK | 0600, (*loop)->number()), 0);
}

class BlockDevice : public testing::Test {
protected:
    void attach(const std::string& image) { ::attach(s, image, &loop); }
    Scenario s;
    std::unique_ptr<LoopDevice> loop;  // goes before the folder holding its image
};

TEST_F(BlockDevice, OpensWithItsSizeAndSaysItIsADevice) {
    attach(numberedImage(RECORDS));
    if (IsSkipped()) return;
    s.snap("first").key(KEY_CTRL_END).snap("last").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"dev/disk"});
    const Screen& first = r.snap("first");
    EXPECT_EQ(first.text(19, 11, 41), "C:\\DEV\\DISK [Device]" + std::string(21, ' '));
    EXPECT_EQ(first.text(20, 11, 5), "1/16 ");
    EXPECT_EQ(first.text(22, 11, 7), "1/4096 ");
    EXPECT_EQ(first.text(2, 5, 5), "01 01");
    const Screen& last = r.snap("last");
    EXPECT_EQ(last.text(20, 11, 6), "16/16 ");
    EXPECT_EQ(last.text(17, 5, 5), "10 10");
    EXPECT_EQ(r.status, 0);
}

struct DeviceSave {
    const char* what;
    std::vector<KeyCode> keys;  // after the first byte was typed as 41h
    char answer;                // to the device question; 0 when none is expected
    bool saved;                 // 41h reached the image
    const char* record_field;   // where the editor ends up
};

TEST(BlockDeviceSave, TheFirstSaveAsksOnceMoreNamingTheDevice) {
    const DeviceSave cases[] = {
        {"Save, yes", {KEY_ALT_V}, 'y', true, "1/16 "},
        {"Save, no", {KEY_ALT_V}, 'n', false, "1/16 "},
        // The save question answered yes, the device question no: nothing
        // is written and the move does not happen, as after a failed save.
        {"Next, yes then yes", {KEY_PGDN, K('y'), KEY_ENTER}, 'y', true, "2/16 "},
        {"Next, yes then no", {KEY_PGDN, K('y'), KEY_ENTER}, 'n', false, "1/16 "},
        {"AutoSave", {KEY_ALT_U, KEY_PGDN}, 0, true, "2/16 "},
    };
    for (const DeviceSave& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        std::unique_ptr<LoopDevice> loop;
        attach(s, numberedImage(RECORDS), &loop);
        if (testing::Test::IsSkipped()) return;
        s.keys({KEY_ALT_X, K('4'), K('1')});
        for (KeyCode k : c.keys) s.key(k);
        s.snap("question");
        if (c.answer != 0) s.key(K(c.answer)).key(KEY_ENTER);
        s.snap("after").key(KEY_ALT_Q).key(K('n')).key(KEY_ENTER);
        RunResult r = s.runProgram({"dev/disk"});
        const Screen& question = r.snap("question");
        EXPECT_EQ(contains(question.text(11), QUESTION), c.answer != 0) << question.dump();
        const Screen& after = r.snap("after");
        EXPECT_EQ(after.text(20, 11, 5), c.record_field) << after.dump();
        EXPECT_EQ(changedShown(after), !c.saved);
        std::string image = s.readFile("disk.img");
        EXPECT_EQ(image[0], c.saved ? '\x41' : '\x01');
        EXPECT_EQ(image.substr(1), numberedImage(RECORDS).substr(1));
    }
}

TEST_F(BlockDevice, AfterYesLaterSavesAskNothing) {
    attach(numberedImage(RECORDS));
    if (IsSkipped()) return;
    s.keys({KEY_ALT_X, K('4'), K('1'), KEY_ALT_V, K('y'), KEY_ENTER});
    s.keys({K('4'), K('2'), KEY_ALT_V}).snap("second save").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"dev/disk"});
    const Screen& second = r.snap("second save");
    EXPECT_FALSE(contains(second.dump(), "Write record")) << second.dump();
    EXPECT_FALSE(changedShown(second));
    EXPECT_EQ(s.readFile("disk.img").substr(0, 3), "\x41\x42\x01");
}

TEST_F(BlockDevice, ADeviceThatCannotBeWrittenOpensForViewing) {
    attach(numberedImage(RECORDS));
    if (IsSkipped()) return;
    s.refuseWriting("C:\\DEV\\DISK");
    s.keys({KEY_ALT_X, K('4')}).snap("refused").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"dev/disk"});
    const Screen& refused = r.snap("refused");
    EXPECT_EQ(refused.text(19, 11, 41), "C:\\DEV\\DISK [Read-only device]" + std::string(11, ' '));
    EXPECT_TRUE(contains(refused.text(11), "Device is read-only")) << refused.dump();
    EXPECT_EQ(s.readFile("disk.img"), numberedImage(RECORDS));
}

// An empty file grows when its one record is saved; a device cannot grow,
// and the refusal says so rather than blaming the write.
TEST_F(BlockDevice, AnEmptyDeviceIsNotGrownByASave) {
    attach("");
    if (IsSkipped()) return;
    s.keys({KEY_ALT_V, K('y'), KEY_ENTER}).snap("refused").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"dev/disk"});
    const Screen& refused = r.snap("refused");
    EXPECT_TRUE(contains(refused.text(11), "Unable to save record 1")) << refused.dump();
    EXPECT_TRUE(contains(refused.text(12), "past the end of C:\\DEV\\DISK")) << refused.dump();
    EXPECT_EQ(s.readFile("disk.img"), "");
}

// A device is read, not mapped, by Seek: a read that fails is said so,
// with the whole of a text of the longest length the field takes.
TEST_F(BlockDevice, ASearchThatCannotReadSaysSoWhole) {
    attach(numberedImage(RECORDS));
    if (IsSkipped()) return;
    const std::string text = "abcdefghijklmnopqrstuvwxyz012345";
    s.failFileStepAt(FileStep::SEEK, 2);  // the first read after record 1's
    s.key(KEY_ALT_S).type(text).key(KEY_ENTER).wait(10).snap("failed").key(KEY_ESC).key(KEY_ALT_Q);
    RunResult r = s.runProgram({"dev/disk"});
    const Screen& failed = r.snap("failed");
    EXPECT_TRUE(contains(failed.dump(), "[" + text + "] Not found: the file could not be read"))
        << failed.dump();
}

}  // namespace
