// Files past 2 GiB in a real terminal, made sparse with truncate the way a
// user tries a disk image: Seek's landing past 4 GiB, a save there checked
// byte for byte, the tab list's long numbers, the last byte of a file of
// 2^31 - 1 bytes, and the refusal past 1 PiB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "e2e_files.h"
#include "harness/loop_device.h"
#include "harness/sparse_file.h"
#include "tmux_driver.h"

namespace {

constexpr int64_t GiB = int64_t{1} << 30;
constexpr int64_t TiB = int64_t{1} << 40;
constexpr int64_t PiB = int64_t{1} << 50;

class LargeFile : public testing::Test {
protected:
    void SetUp() override {
        if (!TmuxDriver::available()) GTEST_SKIP() << "tmux is not installed";
    }
    std::string path() const { return tmux.folder() + "/data.bin"; }
    // A sparse data.bin of this length; false when the file system cannot hold it.
    bool makeSparse(int64_t length) { return makeSparseFile(path(), length); }
    void writeAt(int64_t offset, const std::string& bytes) { writeFileAt(path(), offset, bytes); }
    std::string readAt(int64_t offset, size_t n) { return readFileAt(path(), offset, n); }
    void start() {
        ASSERT_TRUE(tmux.start({"data.bin"}));
        ASSERT_TRUE(tmux.waitForText(TITLE)) << tmux.screenText();
    }
    bool shows(const std::string& text) {
        return tmux.screenText().find(text) != std::string::npos;
    }
    TmuxDriver tmux;
};

TEST_F(LargeFile, SeekLandsPast4GiBAndASaveThereLandsExactly) {
    if (!makeSparse(5 * GiB)) GTEST_SKIP() << "no room for a sparse 5 GiB file";
    const int64_t needle = 4 * GiB + 256 + 5;  // record 16777218, offset 5
    writeAt(needle, "NEEDLE");
    writeAt(needle - 4 * GiB, "NEEDLE");  // where a 32-bit offset would wrap to
    start();
    // From record 16777217 (at 4 GiB) on: the wrapped copy lies behind.
    tmux.sendKeys({"M-j"});
    ASSERT_TRUE(tmux.waitForText("Jump to Record:")) << tmux.screenText();
    tmux.sendLiteral("16777217");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Record: 16777217/20971520")) << tmux.screenText();
    tmux.sendKeys({"M-s"});
    ASSERT_TRUE(tmux.waitForText("String:")) << tmux.screenText();
    tmux.sendLiteral("NEEDLE");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Record: 16777218/20971520", 30000)) << tmux.screenText();
    EXPECT_TRUE(shows("Offset: 5 [x05] = 078 [x4E]")) << tmux.screenText();
    EXPECT_TRUE(shows("Position: 4294967558/5368709120")) << tmux.screenText();

    tmux.sendKeys({"M-x", "7", "e"});
    ASSERT_TRUE(tmux.waitForText("[*] Changed")) << tmux.screenText();
    tmux.sendKeys({"M-v"});
    ASSERT_TRUE(tmux.waitFor([&](const std::string& s) {
        return s.find("[*] Changed") == std::string::npos;
    })) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    ASSERT_EQ(tmux.waitForExit(), 0);
    EXPECT_EQ(readAt(needle - 1, 8), std::string("\0\x7E" "EEDLE\0", 8));
    EXPECT_EQ(readAt(needle - 4 * GiB, 6), "NEEDLE");
    EXPECT_EQ(readAt(4 * GiB + 256, 5), std::string(5, '\0'));
    struct stat st;
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 5 * GiB);
}

TEST_F(LargeFile, TheTabListShowsThirteenDigitPositionsWhole) {
    if (!makeSparse(TiB)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
    start();
    tmux.sendKeys({"C-End"});
    ASSERT_TRUE(tmux.waitForText("Record: 4294967296/4294967296")) << tmux.screenText();
    tmux.sendKeys({"End", "End", "M-1"});
    ASSERT_TRUE(tmux.waitForText("Enter label for tab 1:")) << tmux.screenText();
    tmux.sendKeys({"Enter", "M-0"});
    ASSERT_TRUE(tmux.waitForText("[ Tab Selection ]")) << tmux.screenText();
    EXPECT_TRUE(shows(" 1: 1099511627776 1099511627776 : Label_1 ")) << tmux.screenText();
    tmux.sendKeys({"Escape", "M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// A marker in the last run of data of a 1 TiB image is found: the search
// skips the holes (reading them would take minutes, past the wait).
TEST_F(LargeFile, SeekSkipsTheHolesOfA1TiBImage) {
    if (!makeSparse(TiB)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
    writeAt(GiB, "data");
    writeAt(TiB - 4096 - 256 + 3, "MARKER");
    start();
    tmux.sendKeys({"M-s"});
    ASSERT_TRUE(tmux.waitForText("String:")) << tmux.screenText();
    tmux.sendLiteral("MARKER");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Record: 4294967280/4294967296")) << tmux.screenText();
    EXPECT_TRUE(shows("Offset: 3 [x03] = 077 [x4D]")) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// The byte a progress message says the search is at ("Searching ...   3.5%,
// at byte 123456"), -1 when none is shown; *percent gets its percentage.
int64_t progressByte(const std::string& screen, std::string* percent = nullptr) {
    const std::string lead = "Searching ... ", mark = "%, at byte ";
    const size_t start = screen.find(lead), at = screen.find(mark);
    if (start == std::string::npos || at == std::string::npos || at < start) return -1;
    if (percent) *percent = screen.substr(start + lead.size(), at - start - lead.size());
    return std::strtoll(screen.c_str() + at + mark.size(), nullptr, 10);
}

// A search through a 1 TiB image whose holes cannot be skipped (a block
// device over it reports none): after a second it shows how far it has got,
// a few times a second, and Esc ends it with nothing moved. Started from the
// last record, the search goes round the end at once and is stopped on its
// way from the start.
TEST_F(LargeFile, ALongSearchShowsItsProgressAndEscEndsIt) {
    if (!makeSparse(TiB)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
    const LoopDevice loop(path());
    SKIP_WITHOUT_LOOP_DEVICE(loop);
    const std::string& device = loop.device();
    struct { const char* name; bool from_last_record; const char* position; } cases[] = {
        {"from the start", false, "Position: 1/1099511627776"},
        {"round the end", true, "Position: 1099511627521/1099511627776"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tmux.start({device}));
        if (!tmux.waitForText(TITLE))
            GTEST_SKIP() << "the editor does not open block devices: " << tmux.screenText();
        if (c.from_last_record) {
            tmux.sendKeys({"C-End"});
            ASSERT_TRUE(tmux.waitForText("Record: 4294967296/4294967296")) << tmux.screenText();
        }
        tmux.sendKeys({"M-s"});
        ASSERT_TRUE(tmux.waitForText("String:")) << tmux.screenText();
        tmux.sendLiteral("zz");
        tmux.sendKeys({"Enter"});
        ASSERT_TRUE(tmux.waitForText("Searching ...")) << tmux.screenText();
        int64_t first = -1, later = -1;
        ASSERT_TRUE(tmux.waitFor([&](const std::string& s) { return (first = progressByte(s)) >= 0; },
                                 5000))
            << tmux.screenText();
        std::string percent;
        progressByte(tmux.screenText(), &percent);
        // In tenths, and a small part of 1 TiB after a second.
        ASSERT_EQ(percent.size(), 5u) << percent;
        EXPECT_EQ(percent[3], '.') << percent;
        EXPECT_LT(std::strtod(percent.c_str(), nullptr), 10.0) << percent;
        ASSERT_TRUE(tmux.waitFor([&](const std::string& s) {
            later = progressByte(s);
            return later > first;
        }, 3000)) << "the progress did not move on: " << tmux.screenText();
        // Round the end, the search is at the file's start by now.
        if (c.from_last_record) {
            EXPECT_LT(later, TiB / 2);
        }
        tmux.sendKeys({"Escape"});
        const bool stopped = tmux.waitForText("[zz] Search stopped", 10000);
        const std::string screen = tmux.screenText();
        tmux.sendKeys({"M-q"});
        tmux.waitForExit();
        ASSERT_TRUE(stopped) << screen;
        EXPECT_NE(screen.find(c.position), std::string::npos) << screen;
    }
}

// The last byte of a file of 2^31 - 1 bytes, and the cursor past it: the
// status reads as for any small file, and Seek from there goes round to the
// start.
TEST_F(LargeFile, PastTheLastByteOfA2GiBFileSeekGoesRoundToTheStart) {
    if (!makeSparse(0x7FFFFFFF)) GTEST_SKIP() << "no room for a sparse 2 GiB file";
    start();
    tmux.sendKeys({"M-r", "C-End", "End", "End", "Left"});  // Confirm off: no warning
    ASSERT_TRUE(tmux.waitForText("Position: 2147483647/2147483647")) << tmux.screenText();
    tmux.sendKeys({"Right", "M-s"});
    ASSERT_TRUE(tmux.waitForText("String:")) << tmux.screenText();
    tmux.sendLiteral("x00");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("[x00] found after wrapping")) << tmux.screenText();
    EXPECT_TRUE(shows("Record: 1/8388608")) << tmux.screenText();
    EXPECT_TRUE(shows("Position: 1/2147483647")) << tmux.screenText();
    tmux.sendKeys({"Escape"});  // Esc ends the message at once
    ASSERT_TRUE(tmux.waitFor([](const std::string& s) {
        return s.find("found after wrapping") == std::string::npos;
    })) << tmux.screenText();
    tmux.sendKeys({"M-q"});
    EXPECT_EQ(tmux.waitForExit(), 0);
}

// Only a file system that takes a sparse file of 1 PiB can show this: tmpfs.
TEST_F(LargeFile, AFileLargerThan1PiBIsRefused) {
    char folder[] = "/dev/shm/ravel-e2e-XXXXXX";
    if (::mkdtemp(folder) == nullptr) GTEST_SKIP() << "no /dev/shm";
    const std::string huge = std::string(folder) + "/huge.bin";
    if (!makeSparseFile(huge, PiB + 1)) {
        ::unlink(huge.c_str());
        ::rmdir(folder);
        GTEST_SKIP() << "the file system takes no file of 1 PiB";
    }
    ASSERT_TRUE(tmux.start({huge}));
    EXPECT_TRUE(tmux.waitForText("Files larger than 1 PiB cannot be edited")) << tmux.screenText();
    ::unlink(huge.c_str());
    ::rmdir(folder);
}

}  // namespace
