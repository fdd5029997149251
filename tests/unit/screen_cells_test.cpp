/*
 * Checks the calls that write characters and attributes into the 80 by 25 text screen, by reading
 * single cells back afterwards. The fixture resets the scripted platform and the program globals
 * before it initialises the screen, so a cell no test has written reads 0, which shows where a
 * write stopped. The attribute test at the end needs no screen.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "harness/scenario.h"
#include "platform/scripted/scripted.h"
#include "tui/pc_glyphs.h"
#include "tui/screen_cells.h"

namespace {

class ScreenCells : public ::testing::Test {
protected:
    void SetUp() override {
        script::reset("/");
        resetProgramGlobals();
        initScreen();
    }
    uint8_t ch(int r, int c) { return cellChar(r, c); }
    uint8_t at(int r, int c) { return cellAttr(r, c); }
};

TEST_F(ScreenCells, PutTextWritesTheStringOrExactlyLenBytesPastItsNul) {
    const char buf[] = {'a', 'b', 'c', 0, 'x', 'y', 'z'};
    putText(5, 10, 0, buf, 0x07);
    EXPECT_EQ(ch(5, 10), 'a');
    EXPECT_EQ(ch(5, 12), 'c');
    EXPECT_EQ(ch(5, 13), 0);  // untouched
    EXPECT_EQ(at(5, 13), 0);
    // A length of 6 copies a, b, c, 0, x and y into columns 10 to 15 and leaves z out, so column
    // 16 stays 0.
    putText(6, 10, 6, buf, 0x1E);
    EXPECT_EQ(ch(6, 13), 0);
    EXPECT_EQ(ch(6, 14), 'x');
    EXPECT_EQ(ch(6, 15), 'y');
    EXPECT_EQ(at(6, 15), 0x1E);
    EXPECT_EQ(ch(6, 16), 0);
}

TEST_F(ScreenCells, RepCellCountsAndRunsWrapToTheNextRow) {
    EXPECT_EQ(repCell(24, 0, 80, ' ', 0x70), 80);
    for (int c = 0; c < 80; ++c) EXPECT_EQ(at(24, c), 0x70);
    EXPECT_EQ(repCell(3, 3, 0, 'Q', 0x70), 0);
    EXPECT_EQ(repCell(3, 3, -4, 'Q', 0x70), 0);
    EXPECT_EQ(ch(3, 3), 0);
    // Two cells fit in columns 78 and 79 of row 2; the other two land in columns 0 and 1 of row 3.
    EXPECT_EQ(repCell(2, 78, 4, '#', 0x0F), 4);
    EXPECT_EQ(ch(2, 79), '#');
    EXPECT_EQ(ch(3, 0), '#');
    EXPECT_EQ(ch(3, 1), '#');
    EXPECT_EQ(ch(3, 2), 0);
}

TEST_F(ScreenCells, SetAttrKeepsCharacters) {
    putText(1, 0, 0, "hello", 0x07);
    setAttr(1, 1, 3, 0x4F);
    EXPECT_EQ(ch(1, 1), 'e');
    EXPECT_EQ(at(1, 0), 0x07);
    EXPECT_EQ(at(1, 3), 0x4F);
    EXPECT_EQ(at(1, 4), 0x07);
}

TEST_F(ScreenCells, ClearPaintsTheFillRow) {
    setFill(LIGHT_SHADE, 0x07);
    clrScreen();
    EXPECT_EQ(ch(0, 0), LIGHT_SHADE);
    EXPECT_EQ(ch(24, 79), LIGHT_SHADE);
    setFill(BLANK, 0x1F);
    clrScreen();
    EXPECT_EQ(ch(12, 40), BLANK);
    EXPECT_EQ(at(12, 40), 0x1F);
}

TEST_F(ScreenCells, MonochromeModeSelectsItsOwnMemory) {
    script::setVideoMode(VIDEO_MODE_MONO);
    // The fixture's own initScreen ran before the mode changed, so it is repeated here to pick up
    // the monochrome memory.
    initScreen();
    putCell(0, 0, 'M', 0x07);
    EXPECT_EQ(script::shownVideo()[0], 'M');
    EXPECT_EQ(platVideoMemory(VIDEO_SEGMENT_COLOUR)[0], 0);
}

TEST(Attributes, MkAttrAndPackedCells) {
    EXPECT_EQ(mkAttr(7, 0, 0, 0), 0x07);
    EXPECT_EQ(mkAttr(7, 0, 8, 0), 0x0F);
    EXPECT_EQ(mkAttr(0, 7, 0, 0), 0x70);
    EXPECT_EQ(mkAttr(15, 1, 0, 0), 0x1F);
    EXPECT_EQ(mkAttr(0, 8, 0, 0), 0x80);  // no masking: bg spills into blink
    // The character goes in the high byte and the attribute in the low one.
    EXPECT_EQ(packCell('A', 0x1E), 0x411E);
    uint8_t c;
    Attr a;
    unpackCell(0x411E, &c, &a);
    EXPECT_EQ(c, 0x41);
    EXPECT_EQ(a, 0x1E);
}

}  // namespace
