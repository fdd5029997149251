/*
 * Checks calcApply row by row against a table of operands, operator characters and expected
 * results, including wraparound, zero divisors and oversized shift counts.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tools/calculator.h"

namespace {

TEST(CalcApply, EveryOperatorInUnsigned32BitArithmetic) {
    struct Case {
        uint32_t a;
        // '=' yields b whatever a is; '<' and '>' shift; the unknown '?' gives 0.
        char op;
        uint32_t b;
        // Division and remainder by zero both expect all ones. A shift count of 0x10004 keeps only
        // 4, so 0xFFFFFFFF becomes 0x0FFFFFFF.
        uint32_t result;
    } cases[] = {
        {7, '=', 9, 9},
        {5, '+', 3, 8},
        {0xFFFFFFFF, '+', 1, 0},
        {0, '-', 1, 0xFFFFFFFF},
        {0x10000, '*', 0x10001, 0x10000},  // low 32 bits of 100010000h
        {7, '/', 2, 3},
        {7, '/', 0, 0xFFFFFFFF},
        {7, '%', 4, 3},
        {7, '%', 0, 0xFFFFFFFF},
        {0xF0F0, '&', 0xFF00, 0xF000},
        {0xF0F0, '|', 0x0F00, 0xFFF0},
        {0xF0F0, '^', 0xFF00, 0x0FF0},
        {1, '<', 31, 0x80000000},
        {1, '<', 32, 0},
        {1, '<', 65536, 1},  // only the low 16 bits count: a shift by 0
        {1, '<', 65537, 2},
        {0x80000000, '>', 31, 1},  // logical: no sign comes in
        {0x80000000, '>', 32, 0},
        {0xFFFFFFFF, '>', 0x10004, 0x0FFFFFFF},
        {5, '?', 3, 0},
    };
    // EXPECT lets later rows run after a failure; the message prints operands in decimal.
    for (const Case& c : cases)
        EXPECT_EQ(calcApply(c.a, c.op, c.b), c.result) << c.a << " " << c.op << " " << c.b;
}

}  // namespace
