#include <gtest/gtest.h>

#include "tui/window.h"
#include "tui/window_output.h"
#include "unit/tui_fixture.h"

namespace {

using Windows = TuiTest;

TEST_F(Windows, DoubleBoxIsDrawnFilledAndEveryCoveredCellComesBack) {
    paintPattern();
    const std::vector<uint8_t> before = screenNow();
    Window* W = openWind(9, 14, 13, 64, 0x70, BOX_DOUBLE, "");
    EXPECT_EQ(W->cells, 5 * 51);
    EXPECT_EQ(W->shown, 1);
    EXPECT_EQ(cellChar(9, 14), 0xC9);
    EXPECT_EQ(cellChar(9, 64), 0xBB);
    EXPECT_EQ(cellChar(13, 14), 0xC8);
    EXPECT_EQ(cellChar(13, 64), 0xBC);
    EXPECT_EQ(cellChar(9, 30), 0xCD);
    EXPECT_EQ(cellChar(13, 30), 0xCD);
    EXPECT_EQ(cellChar(11, 14), 0xBA);
    EXPECT_EQ(cellChar(11, 64), 0xBA);
    for (int row = 9; row <= 13; ++row)
        for (int col = 14; col <= 64; ++col) {
            EXPECT_EQ(cellAttr(row, col), 0x70) << row << "," << col;
            if (row > 9 && row < 13 && col > 14 && col < 64) {
                EXPECT_EQ(cellChar(row, col), BLANK);
            }
        }
    // Just outside the box nothing changed.
    EXPECT_EQ(cellChar(8, 14), before[8 * 160 + 14 * 2]);
    EXPECT_EQ(cellChar(11, 65), before[11 * 160 + 65 * 2]);

    hideWind(W);
    EXPECT_EQ(W->shown, 0);
    EXPECT_EQ(screenNow(), before);
    hideWind(W);  // not shown: harmless
    EXPECT_EQ(screenNow(), before);
    freeWind(W);
    EXPECT_EQ(screenNow(), before);
}

TEST_F(Windows, BoxStyles) {
    struct Case {
        int style;
        uint8_t horizontal, vertical, top_left, top_right, bottom_left, bottom_right;
    } cases[] = {
        {0, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
        {1, 0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
        {2, 0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
        {3, 0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
        {7, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
        {-1, 0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
    };
    for (const Case& c : cases) {
        Window* W = openWind(2, 3, 6, 10, 0x1E, c.style, "");
        SCOPED_TRACE(c.style);
        EXPECT_EQ(cellChar(2, 5), c.horizontal);
        EXPECT_EQ(cellChar(6, 5), c.horizontal);
        EXPECT_EQ(cellChar(4, 3), c.vertical);
        EXPECT_EQ(cellChar(4, 10), c.vertical);
        EXPECT_EQ(cellChar(2, 3), c.top_left);
        EXPECT_EQ(cellChar(2, 10), c.top_right);
        EXPECT_EQ(cellChar(6, 3), c.bottom_left);
        EXPECT_EQ(cellChar(6, 10), c.bottom_right);
        hideWind(W);
        freeWind(W);
    }
}

TEST_F(Windows, InsideTakesTheFillCharacterInTheWindowsAttribute) {
    setFill(LIGHT_SHADE, ATTR_NORMAL);
    clrScreen();
    Window* W = openWind(5, 5, 9, 20, 0x1F, BOX_DOUBLE, "");
    EXPECT_EQ(cellChar(7, 12), LIGHT_SHADE);
    EXPECT_EQ(cellAttr(7, 12), 0x1F);
    hideWind(W);
    freeWind(W);
    setFill(BLANK, ATTR_NORMAL);
    W = openWind(5, 5, 9, 20, 0x1F, BOX_DOUBLE, "");
    EXPECT_EQ(cellChar(7, 12), BLANK);
    hideWind(W);
    freeWind(W);
}

TEST_F(Windows, TitleColumns) {
    struct Case {
        int left, right;
        const char* title;
        int first_col;  // screen column of the title's first character
    } cases[] = {
        {24, 78, "[ Help ]", 48},
        {14, 64, " [ Error ] ", 34},     // (50 - 11) / 2 + 1 = 20
        {10, 13, "ABCDEF", 10},    // 3 - 6 = -3: -3 / 2 + 1 = 0, on the left border
        {10, 12, "ABCDEFGH", 8},   // 2 - 8 = -6: -6 / 2 + 1 = -2, left of the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        paintPattern();
        Window* W = openWind(3, c.left, 7, c.right, 0x70, BOX_DOUBLE, c.title);
        const int len = static_cast<int>(std::strlen(c.title));
        EXPECT_EQ(W->title_len, len);
        EXPECT_EQ(W->has_title, 1);
        EXPECT_EQ(textAt(3, c.first_col, len), c.title);
        EXPECT_EQ(cellAttr(3, c.first_col), 0x70);
        if (c.first_col > c.left) {
            EXPECT_EQ(cellChar(3, c.first_col - 1), 0xCD);
        }
        hideWind(W);
        freeWind(W);
    }
}

TEST_F(Windows, EmptyTitleLeavesTheTopBorder) {
    Window* W = openWind(3, 10, 7, 30, 0x70, BOX_DOUBLE, "");
    EXPECT_EQ(W->has_title, 1);
    EXPECT_EQ(textAt(3, 11, 19), std::string(19, '\xCD'));
    hideWind(W);
    freeWind(W);
}

TEST_F(Windows, SetWindDrawsNothingUntilShown) {
    paintPattern();
    const std::vector<uint8_t> before = screenNow();
    Window* W = setWind(2, 2, 8, 40);
    EXPECT_EQ(W->style, BOX_SINGLE);
    EXPECT_EQ(W->attr, ATTR_NORMAL);
    EXPECT_EQ(W->shown, 0);
    EXPECT_EQ(W->has_title, 0);
    EXPECT_EQ(screenNow(), before);
    showWind(W);
    EXPECT_EQ(cellChar(2, 2), 0xDA);
    EXPECT_EQ(cellAttr(5, 20), ATTR_NORMAL);
    hideWind(W);
    EXPECT_EQ(screenNow(), before);
    freeWind(W);
}

TEST_F(Windows, NestedWindowsHiddenInReverseOrderRestoreTheScreen) {
    paintPattern();
    const std::vector<uint8_t> before = screenNow();
    Window* outer = openWind(4, 10, 14, 50, 0x70, BOX_DOUBLE, "[ Outer ]");
    const std::vector<uint8_t> with_outer = screenNow();
    Window* inner = openWind(8, 30, 18, 70, 0x1F, BOX_SINGLE, "[ Inner ]");
    hideWind(inner);
    EXPECT_EQ(screenNow(), with_outer);
    hideWind(outer);
    EXPECT_EQ(screenNow(), before);
    freeWind(inner);
    freeWind(outer);
}

TEST_F(Windows, NestedWindowsHiddenInShowingOrderBringTheFirstBoxBack) {
    paintPattern();
    Window* outer = openWind(4, 10, 14, 50, 0x70, BOX_DOUBLE, "");
    Window* inner = openWind(8, 30, 18, 70, 0x1F, BOX_SINGLE, "");
    hideWind(outer);
    hideWind(inner);
    // The inner window saved the outer one's cells, so they come back where
    // the inner window stood, and only there.
    EXPECT_EQ(cellChar(14, 50), 0xBC);  // outer bottom-right corner
    EXPECT_EQ(cellAttr(14, 50), 0x70);
    EXPECT_EQ(cellChar(11, 50), 0xBA);
    EXPECT_NE(cellChar(4, 10), 0xC9);   // outside the inner window: pattern again
    freeWind(inner);
    freeWind(outer);
}

}  // namespace
