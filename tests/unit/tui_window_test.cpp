/*
 * Checks windows as boxes that keep what they cover. openWind draws the box at once, while setWind
 * only prepares it until showWind. Hiding puts the covered cells back, and freeing comes after
 * that. Most tests compare the whole video memory before and after, over a pattern in which
 * neighbouring cells differ, or compare the box with a drawn picture of it.
 */
#include <gtest/gtest.h>

#include "harness/picture.h"
#include "tui/pc_glyphs.h"
#include "tui/window.h"
#include "tui/window_output.h"
#include "unit/tui_fixture.h"

namespace {

using Windows = TuiTest;

// Both edges count: rows 9 to 13 are 5 and columns 14 to 64 are 51, so 255 cells are kept.
TEST_F(Windows, DoubleBoxIsDrawnFilledAndEveryCoveredCellComesBack) {
    paintPattern();
    const std::vector<uint8_t> before = screenNow();
    Window* W = openWind(9, 14, 13, 64, 0x70, BOX_DOUBLE, "");
    EXPECT_EQ(W->cells, 5 * 51);
    EXPECT_EQ(W->shown, 1);
    EXPECT_TRUE(showsPicture(shownScreen(), 9, 14, {
        "╔═════════════════════════════════════════════════╗",
        "║                                                 ║",
        "║                                                 ║",
        "║                                                 ║",
        "╚═════════════════════════════════════════════════╝",
    }));
    const std::string box_row(51, 'b');
    // The letter b stands for attribute 0x70 in each of the 5 by 51 cells, so the border and the
    // inside must have the same colour.
    EXPECT_TRUE(showsColours(shownScreen(), 9, 14, Picture(5, box_row), {{'b', 0x70}}));
    // Just outside the box nothing changed.
    EXPECT_EQ(cellChar(8, 14), before[8 * 160 + 14 * 2]);
    // Column 65 is the first one right of the box. The index is 160 bytes for each row and two for
    // each cell, which gives the character.
    EXPECT_EQ(cellChar(11, 65), before[11 * 160 + 65 * 2]);

    hideWind(W);
    EXPECT_EQ(W->shown, 0);
    EXPECT_EQ(screenNow(), before);
    // The second call must leave the screen alone, and so must the freeing below: the cells have
    // been given back already.
    hideWind(W);  // not shown: harmless
    EXPECT_EQ(screenNow(), before);
    freeWind(W);
    EXPECT_EQ(screenNow(), before);
}

TEST_F(Windows, BoxStyles) {
    const Picture SINGLE = {
        "┌──────┐",
        "│      │",
        "│      │",
        "│      │",
        "└──────┘",
    };
    // The two rows at the end expect the single box for the numbers 7 and -1, one above and one
    // below the range of styles.
    struct Case {
        int style;
        Picture box;
    } cases[] = {
        {BOX_SINGLE, SINGLE},
        {BOX_SINGLE_H_DOUBLE_V, {
            "╓──────╖",
            "║      ║",
            "║      ║",
            "║      ║",
            "╙──────╜",
        }},
        {BOX_DOUBLE_H_SINGLE_V, {
            "╒══════╕",
            "│      │",
            "│      │",
            "│      │",
            "╘══════╛",
        }},
        {BOX_DOUBLE, {
            "╔══════╗",
            "║      ║",
            "║      ║",
            "║      ║",
            "╚══════╝",
        }},
        {7, SINGLE},  // styles out of range draw the single box
        {-1, SINGLE},
    };
    for (const Case& c : cases) {
        Window* W = openWind(2, 3, 6, 10, 0x1E, c.style, "");
        SCOPED_TRACE(c.style);
        EXPECT_TRUE(showsPicture(shownScreen(), 2, 3, c.box));
        hideWind(W);
        freeWind(W);
    }
}

TEST_F(Windows, InsideTakesTheFillCharacterInTheWindowsAttribute) {
    // The fill character is a setting shared by the screen and the windows. A window takes the
    // character from it but keeps its own attribute, here 0x1F and not ATTR_NORMAL.
    setFill(LIGHT_SHADE, ATTR_NORMAL);
    clrScreen();
    Window* W = openWind(5, 5, 9, 20, 0x1F, BOX_DOUBLE, "");
    EXPECT_EQ(cellChar(7, 12), LIGHT_SHADE);
    EXPECT_EQ(cellAttr(7, 12), 0x1F);
    hideWind(W);
    freeWind(W);
    // The change reaches the next window that is opened, which is why one is opened again below.
    setFill(BLANK, ATTR_NORMAL);
    W = openWind(5, 5, 9, 20, 0x1F, BOX_DOUBLE, "");
    EXPECT_EQ(cellChar(7, 12), BLANK);
    hideWind(W);
    freeWind(W);
}

// The title starts at left + (right - left - length) / 2 + 1. For "[ Help ]" that is 24 + (54 - 8)
// / 2 + 1 = 48. The division drops the fraction towards zero, which matters for titles wider than
// the box: -3 / 2 is -1, so "ABCDEF" begins on the corner itself.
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
        // The border must run right up to the title. When the title begins on the corner or left
        // of it, there is no border cell before it to look at.
        if (c.first_col > c.left) {
            EXPECT_TRUE(showsPicture(shownScreen(), 3, c.first_col - 1, {"═"}));
        }
        hideWind(W);
        freeWind(W);
    }
}

// An empty title still counts as one, so has_title is 1 here, unlike after setWind, but it covers
// none of the border.
TEST_F(Windows, EmptyTitleLeavesTheTopBorder) {
    Window* W = openWind(3, 10, 7, 30, 0x70, BOX_DOUBLE, "");
    EXPECT_EQ(W->has_title, 1);
    EXPECT_TRUE(showsPicture(shownScreen(), 3, 10, {"╔═══════════════════╗"}));
    hideWind(W);
    freeWind(W);
}

// Until showWind the window has only its defaults, the single box and the normal attribute, and
// has neither drawn nor saved anything.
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
    EXPECT_TRUE(showsPicture(shownScreen(), 2, 2, {"┌─"}));
    EXPECT_EQ(cellAttr(5, 20), ATTR_NORMAL);
    hideWind(W);
    EXPECT_EQ(screenNow(), before);
    freeWind(W);
}

// The windows overlap in rows 8 to 14, columns 30 to 50. Hiding the inner one must bring back the
// outer box there, and hiding the outer one the pattern.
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

// Hiding in the order of showing does not restore the screen. The outer window puts the pattern
// back over its whole area, and then the inner one writes back its saved cells, which still hold
// the lower right part of the outer box.
TEST_F(Windows, NestedWindowsHiddenInShowingOrderBringTheFirstBoxBack) {
    paintPattern();
    Window* outer = openWind(4, 10, 14, 50, 0x70, BOX_DOUBLE, "");
    Window* inner = openWind(8, 30, 18, 70, 0x1F, BOX_SINGLE, "");
    hideWind(outer);
    hideWind(inner);
    // The inner window saved the outer one's cells, so they come back where
    // the inner window stood, and only there.
    // The outer box's right side from row 11 down to its bottom right corner,
    // in its colour; the pattern outside both windows.
    EXPECT_TRUE(showsPicture(shownScreen(), 11, 50, {"║", "║", "║", "╝"}));
    EXPECT_EQ(cellAttr(14, 50), 0x70);
    // 0xC9 is the top left corner of the double box. The pattern has '7' in this cell, 33 + (4 * 3
    // + 10) % 90 = 55, and as it uses only the codes 33 to 122 it cannot look like a border.
    EXPECT_NE(cellChar(4, 10), 0xC9);   // outside the inner window: pattern again
    // Freed only after both are hidden, since hiding needs the saved cells.
    freeWind(inner);
    freeWind(outer);
}

}  // namespace
