// Files far past 2 GiB, made sparse with truncate as a disk image would be:
// records and positions past 4 GiB are shown, reached with Jump and Last,
// and saved exactly where they were read from.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "harness/picture.h"
#include "harness/sparse_file.h"
#include "platform/key_codes.h"
#include "scenario/commands_session.h"
#include "scenario/navigation_fixture.h"

namespace {

constexpr int64_t GiB = int64_t{1} << 30;
constexpr int64_t TiB = int64_t{1} << 40;
constexpr int64_t PAST_4_GIB = 4 * GiB + RECORD_SIZE;  // record 16777218

// DATA.BIN sparse, of this length; false when the file system cannot hold it.
bool makeSparse(const Scenario& s, int64_t length) { return makeSparseFile(s.path("DATA.BIN"), length); }

void writeAt(const Scenario& s, int64_t offset, const std::string& bytes) {
    writeFileAt(s.path("DATA.BIN"), offset, bytes);
}

std::string readAt(const Scenario& s, int64_t offset, size_t n) {
    return readFileAt(s.path("DATA.BIN"), offset, n);
}

int64_t lengthOf(const Scenario& s) {
    struct stat st;
    return ::stat(s.path("DATA.BIN").c_str(), &st) == 0 ? st.st_size : -1;
}

TEST(LargeFiles, ARecordPast4GiBIsShownEditedAndSavedInPlace) {
    Scenario s;
    if (!makeSparse(s, 5 * GiB)) GTEST_SKIP() << "no room for a sparse 5 GiB file";
    writeAt(s, PAST_4_GIB, "AB");
    writeAt(s, RECORD_SIZE, "ab");  // where a 32-bit offset would wrap to
    s.key(KEY_ALT_J).type("16777218").key(KEY_ENTER).wait(10).snap("jumped");
    s.type("7e").key(KEY_ALT_V).wait(10).snap("saved").key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.options = OPT_CONFIRM | OPT_HEX}));

    const Screen& jumped = r.snap("jumped");
    EXPECT_EQ(jumped.text(20, 11, 20), "16777218/20971520   ");
    EXPECT_EQ(jumped.text(22, 11, 24), "4294967553/5368709120   ");
    EXPECT_EQ(hexShown(jumped, 0, 0), "41");
    EXPECT_EQ(hexShown(jumped, 0, 1), "42");
    EXPECT_EQ(r.snap("saved").text(22, 68, 11), std::string(11, ' '));  // saved: no mark

    EXPECT_EQ(readAt(s, PAST_4_GIB - 1, 4), std::string("\0\x7E" "B\0", 4));
    EXPECT_EQ(readAt(s, RECORD_SIZE, 2), "ab");
    EXPECT_EQ(readAt(s, PAST_4_GIB + 2, RECORD_SIZE - 2), std::string(RECORD_SIZE - 2, '\0'));
    EXPECT_EQ(lengthOf(s), 5 * GiB);
}

// Jump's field takes every digit of the last record's number and of the
// last byte's offset.
TEST(LargeFiles, JumpReachesTheLastRecordOfATebibyteFile) {
    struct { const char* typed; const char* record; } cases[] = {
        {"4294967296", "4294967296/4294967296   "},
        {"4294967297", "1/4294967296   "},  // refused: out of range
        {"xFFFFFFFFFF", "4294967296/4294967296   "},
        {"-@1099511627775", "1/4294967296   "},  // before the first byte
    };
    for (const auto& c : cases) {
        Scenario s;
        if (!makeSparse(s, TiB)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
        s.key(KEY_ALT_J).snapAtRead("prompt").type(c.typed).key(KEY_ENTER).wait(400).snap("after");
        s.key(KEY_ALT_Q);
        RunResult r = s.run(editSession({}));
        EXPECT_TRUE(showsPicture(r.snap("prompt"), JUMP_TOP, JUMP_LEFT, JUMP_PROMPT));
        EXPECT_EQ(r.snap("after").text(20, 11, static_cast<int>(std::string(c.record).size())),
                  c.record)
            << c.typed;
    }
}

TEST(LargeFiles, LastAndNextOnATebibyteFile) {
    Scenario s;
    if (!makeSparse(s, TiB + 100)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
    writeAt(s, TiB + 99, "Z");
    s.keys({KEY_CTRL_END}).wait(10).snap("last").key(KEY_PGUP).wait(10).snap("before last");
    s.key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.row = 6, .col = 3}));
    const Screen& last = r.snap("last");
    EXPECT_EQ(last.text(20, 11, 24), "4294967297/4294967297   ");
    EXPECT_EQ(last.text(22, 11, 30), "1099511627876/1099511627876   ");
    EXPECT_EQ(hexShown(last, 6, 3), "5A");
    EXPECT_EQ(r.snap("before last").text(20, 11, 24), "4294967296/4294967297   ");
}

// A file of 100,000 records keeps the Jump window as it is.
TEST(LargeFiles, JumpTakesASixDigitRecordNumber) {
    Scenario s;
    ASSERT_TRUE(makeSparse(s, int64_t{100000} * RECORD_SIZE));
    s.key(KEY_ALT_J).snapAtRead("prompt").type("100000").key(KEY_ENTER).wait(10).snap("after");
    s.key(KEY_ALT_Q);
    RunResult r = s.run(editSession({}));
    EXPECT_TRUE(showsPicture(r.snap("prompt"), JUMP_TOP, JUMP_LEFT, JUMP_PROMPT));
    EXPECT_EQ(r.snap("after").text(20, 11, 16), "100000/100000   ");
}

// The cursor on the place after the last byte of a file of 2^31 - 1 bytes:
// the search starts past the end, goes round and finds the match near the
// start.
TEST(LargeFiles, SeekFromPastTheLastByteOf2GiBGoesRoundToTheStart) {
    Scenario s;
    if (!makeSparse(s, 0x7FFFFFFF)) GTEST_SKIP() << "no room for a sparse 2 GiB file";
    writeAt(s, 5, "Z");
    s.key(KEY_ALT_S).type("Z").key(KEY_ENTER).snap("message").wait(600).snap("after");
    s.key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.options = OPT_VIEW,
                                     .record = 8388608,
                                     .row = 15,
                                     .col = 15,
                                     .after = [] { probeRecordState(); }}));
    EXPECT_TRUE(shows(r.snap("message"), "[Z] found after wrapping")) << r.snap("message").dump();
    EXPECT_EQ(r.snap("after").text(20, 11, 18), "1/8388608         ");
    EXPECT_EQ(r.snap("after").text(22, 11, 24), "6/2147483647            ");
    EXPECT_EQ(highlightedByte(r.snap("after")), (GridPos{0, 5}));
    EXPECT_EQ(r.probe, "record=1 changed=0 byte0=0");
}

// A match past 4 GiB is found and landed on like any other; the same bytes
// where a 32-bit offset would wrap to are not what it finds.
TEST(LargeFiles, SeekLandsOnAMatchPast4GiB) {
    Scenario s;
    if (!makeSparse(s, 5 * GiB)) GTEST_SKIP() << "no room for a sparse 5 GiB file";
    constexpr int64_t AT = 4 * GiB + 1000;  // record 16777220, row 14, column 8
    writeAt(s, AT, "needle");
    writeAt(s, AT - 4 * GiB, "needle");
    s.key(KEY_ALT_S).type("needle").key(KEY_ENTER).wait(10).snap("after").key(KEY_ALT_Q);
    RunResult r = s.run(editSession({.options = OPT_VIEW,
                                     .record = 4 * GiB / RECORD_SIZE - 16,
                                     .after = [] { probeRecordState(); }}));
    EXPECT_EQ(r.snap("after").text(20, 11, 19), "16777220/20971520  ");
    EXPECT_EQ(r.snap("after").text(22, 11, 21), "4294968297/5368709120");
    EXPECT_EQ(highlightedByte(r.snap("after")), (GridPos{14, 8}));
    EXPECT_EQ(r.probe, "record=16777220 changed=0 byte0=0");
}

// A record number or position many digits shorter than the one before it (the
// first record after the last one of a big file, or a small file opened after
// a big one) leaves nothing of the longer value beside it: the field reads as
// the new numbers and blanks up to the options.
TEST(LargeFiles, AShorterRecordOrPositionLeavesNoDigitsOfTheLongerOne) {
    constexpr int NUMBER_CELLS = 42;  // columns 11 to 52
    auto field = [](const char* text) {
        std::string cells(text);
        return cells + std::string(NUMBER_CELLS - cells.size(), ' ');
    };
    {
        Scenario s;
        ASSERT_TRUE(makeSparse(s, int64_t{40000} * RECORD_SIZE));
        s.keys({KEY_CTRL_END, KEY_CTRL_HOME}).wait(10).snap("first").key(KEY_ALT_Q);
        RunResult r = s.run(editSession({}));
        EXPECT_EQ(r.snap("first").text(20, 11, NUMBER_CELLS), field("1/40000"));
        EXPECT_EQ(r.snap("first").text(22, 11, NUMBER_CELLS), field("1/10240000"));
    }
    {
        Scenario s;
        if (!makeSparse(s, TiB)) GTEST_SKIP() << "no room for a sparse 1 TiB file";
        s.writeFile("SMALL.BIN", std::string(100, 'a'));
        s.keys({KEY_CTRL_END, KEY_ALT_W}).type("small.bin").key(KEY_ENTER).wait(10).snap("small");
        s.key(KEY_ALT_Q);
        RunResult r = s.run(editSession({}));
        EXPECT_EQ(r.snap("small").text(19, 11, 12), "C:\\SMALL.BIN");
        EXPECT_EQ(r.snap("small").text(20, 11, NUMBER_CELLS), field("1/1"));
        EXPECT_EQ(r.snap("small").text(22, 11, NUMBER_CELLS), field("1/100"));
    }
}

}  // namespace
