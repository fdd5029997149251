// The forms of the Jump field, against the record count and the cursor.
#include <gtest/gtest.h>

#include <cstdint>

#include "commands/jump_target.h"

namespace {

using Kind = JumpTarget::Kind;

// A file of 1000 bytes (4 records, the last partial), the cursor on byte 300.
constexpr int64_t LENGTH = 1000;
constexpr int64_t RECORDS = 4;
constexpr int64_t CURSOR = 300;

struct JumpCase {
    const char* typed;
    Kind kind;
    int64_t value;
};

const JumpCase CASES[] = {
    // Record numbers read as they always did.
    {"3", Kind::RECORD, 3},
    {"+3", Kind::RECORD, 3},
    {" 4", Kind::RECORD, 4},
    {"2AB", Kind::RECORD, 2},
    {"0", Kind::OUT_OF_RANGE, 0},
    {"-3", Kind::OUT_OF_RANGE, 0},
    {"5", Kind::OUT_OF_RANGE, 0},
    {"", Kind::OUT_OF_RANGE, 0},
    {"ABC", Kind::OUT_OF_RANGE, 0},
    // Offsets from the start of the file, hex and decimal.
    {"X1F0", Kind::BYTE, 0x1F0},
    {"x1f0", Kind::BYTE, 0x1F0},
    {"0X1F0", Kind::BYTE, 0x1F0},
    {"X0", Kind::BYTE, 0},
    {"X3E7", Kind::BYTE, 999},  // the last byte
    {"X3E8", Kind::OUT_OF_RANGE, 0},  // one past it, in the zero fill of record 4
    {"@496", Kind::BYTE, 496},
    {" @999", Kind::BYTE, 999},
    {"@1000", Kind::OUT_OF_RANGE, 0},
    {"X1FG", Kind::BYTE, 0x1F},  // digits up to the first other character
    {"@12AB", Kind::BYTE, 12},
    {"X", Kind::OUT_OF_RANGE, 0},  // a marker without digits
    {"@", Kind::OUT_OF_RANGE, 0},
    {"X-5", Kind::OUT_OF_RANGE, 0},
    {"XFFFFFFFFFFFFFFFFFFFF", Kind::OUT_OF_RANGE, 0},
    {"@99999999999999999999999", Kind::OUT_OF_RANGE, 0},
    // Offsets from the cursor, forward and back.
    {"+X10", Kind::BYTE, CURSOR + 0x10},
    {"-X10", Kind::BYTE, CURSOR - 0x10},
    {"+0X10", Kind::BYTE, CURSOR + 0x10},
    {"+@16", Kind::BYTE, CURSOR + 16},
    {"-@300", Kind::BYTE, 0},
    {"-@301", Kind::OUT_OF_RANGE, 0},
    {"+@699", Kind::BYTE, 999},
    {"+@700", Kind::OUT_OF_RANGE, 0},
    {"+X0", Kind::BYTE, CURSOR},
    {"+X", Kind::OUT_OF_RANGE, 0},
    {"-XFFFFFFFFFFFFFFFFFFFF", Kind::OUT_OF_RANGE, 0},
};

TEST(JumpTarget, ReadsRecordNumbersAndOffsetsAgainstTheFileAndTheCursor) {
    for (const JumpCase& c : CASES) {
        const JumpTarget t = jumpTarget(c.typed, CURSOR, LENGTH, RECORDS);
        EXPECT_EQ(t.kind, c.kind) << '"' << c.typed << '"';
        if (c.kind != Kind::OUT_OF_RANGE) {
            EXPECT_EQ(t.value, c.value) << '"' << c.typed << '"';
        }
    }
}

// In an empty file no byte exists, though record 1 is shown.
TEST(JumpTarget, AnEmptyFileHasNoByteToJumpTo) {
    for (const char* typed : {"X0", "@0", "+X0", "1"})
        EXPECT_EQ(jumpTarget(typed, 0, 0, 0).kind, Kind::OUT_OF_RANGE) << typed;
}

// Offsets past 4 GiB, in a file of 1 TiB.
TEST(JumpTarget, OffsetsTakeTheFull64Bits) {
    constexpr int64_t TIB = int64_t{1} << 40;
    EXPECT_EQ(jumpTarget("XFFFFFFFFFF", 0, TIB, TIB / 256).value, TIB - 1);
    EXPECT_EQ(jumpTarget("@1099511627775", 0, TIB, TIB / 256).value, TIB - 1);
    EXPECT_EQ(jumpTarget("-X100000000", TIB - 1, TIB, TIB / 256).value, TIB - 1 - 0x100000000);
    EXPECT_EQ(jumpTarget("XFFFFFFFFFF", 0, TIB - 1, TIB / 256).kind, Kind::OUT_OF_RANGE);
}

}  // namespace
