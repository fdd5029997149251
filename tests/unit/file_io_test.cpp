/*
 * Reads and writes at byte offsets of real files through the platform layer, and makes chosen
 * steps fail to see what the caller is told. A read gives the number of bytes it got, 0 at or past
 * the end and -1 on failure; a write gives true or false.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "harness/scenario.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

namespace {

// Cut to 32 bits this becomes 256, an offset inside the same file, where a wrapped write would
// show.
constexpr int64_t PAST_4_GIB = (int64_t{1} << 32) + 256;

class FileIo : public ::testing::Test {
protected:
    Scenario s;
    FILE* f = nullptr;
    void SetUp() override { script::reset(s.root()); }
    // Closes what the test left open; a test that closes f itself must set it to nullptr.
    void TearDown() override {
        if (f) std::fclose(f);
    }
    void open(const std::string& content) {
        s.writeFile("data.bin", content);
        f = std::fopen(s.path("data.bin").c_str(), "r+b");
        ASSERT_NE(f, nullptr);
    }
};

TEST_F(FileIo, ReadsAtAnOffsetAndCountsWhatIsLeft) {
    open("0123456789");
    char buf[8] = {};
    EXPECT_EQ(platReadAt(f, 6, buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_EQ(platReadAt(f, 10, buf, sizeof buf), 0);
    EXPECT_EQ(platReadAt(f, 1000, buf, sizeof buf), 0);
    EXPECT_EQ(platReadAt(f, -1, buf, sizeof buf), -1);
}

TEST_F(FileIo, WritesLandExactlyAtOffsetsPast4GiB) {
    open("");
    ASSERT_EQ(::truncate(s.path("data.bin").c_str(), PAST_4_GIB + 256), 0);
    ASSERT_TRUE(platWriteAt(f, PAST_4_GIB, "AB", 2));
    char buf[4] = {};
    // Starts one byte early, so the zeros on both sides of AB show that the write was neither
    // shifted nor too long.
    EXPECT_EQ(platReadAt(f, PAST_4_GIB - 1, buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), std::string("\0AB\0", 4));
    EXPECT_EQ(platReadAt(f, PAST_4_GIB - (int64_t{1} << 32), buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), std::string(2, '\0'));  // nothing wrapped to 256
    PlatFileStatus st = platFileStatus(f);
    EXPECT_TRUE(st.ok);
    EXPECT_EQ(st.length, PAST_4_GIB + 256);
}

TEST_F(FileIo, StatusTellsADeletedFile) {
    open("abc");
    EXPECT_FALSE(platFileStatus(f).deleted);
    // Linux keeps an unlinked file's data while a stream holds it open, so the length still reads
    // as 3.
    ASSERT_EQ(::unlink(s.path("data.bin").c_str()), 0);
    PlatFileStatus st = platFileStatus(f);
    EXPECT_TRUE(st.ok);
    EXPECT_TRUE(st.deleted);
    EXPECT_EQ(st.length, 3);
}

TEST_F(FileIo, AWriteToAFullDeviceFails) {
    f = std::fopen("/dev/full", "r+b");
    ASSERT_NE(f, nullptr);
    // /dev/full opens normally but refuses the data, so the failure must be noticed before
    // platWriteAt returns, not left in the stream's buffer.
    EXPECT_FALSE(platWriteAt(f, 0, "x", 1));
}

// Each step a test can fail leaves the file as it was (a failed flush may
// have written, but says so) and the next write goes through again.
TEST_F(FileIo, AnInjectedFailureFailsOneStepOnly) {
    for (FileStep step : {FileStep::SEEK, FileStep::WRITE, FileStep::FLUSH}) {
        open("----");
        script::failFileStepAt(step, 1);
        EXPECT_FALSE(platWriteAt(f, 1, "x", 1));
        if (step != FileStep::FLUSH) {
            EXPECT_EQ(s.readFile("data.bin"), "----");
        }
        EXPECT_TRUE(platWriteAt(f, 2, "y", 1));
        // Looks at byte 2 only, since after a failed flush byte 1 may be either x or a dash.
        EXPECT_EQ(s.readFile("data.bin").substr(2, 1), "y");
        std::fclose(f);
        f = nullptr;
    }
}

TEST_F(FileIo, AFailedSeekFailsARead) {
    open("abc");
    char buf[3];
    // The count picks the second seek from here: the first read works, the second fails, and the
    // third works again.
    script::failFileStepAt(FileStep::SEEK, 2);
    EXPECT_EQ(platReadAt(f, 0, buf, 3), 3);
    EXPECT_EQ(platReadAt(f, 0, buf, 3), -1);
    EXPECT_EQ(platReadAt(f, 0, buf, 3), 3);
}

}  // namespace
