/*
 * Checks writing inside a window, and the cursor calls. Text, colour, fill and scrolling take rows
 * and columns relative to the window's border, and the tests compare them with absolute screen
 * cells: relative row 2, column 2 in a window at 9, 14 is the cell 11, 16. Windows opened through
 * the fixture are closed by it after the test. The cursor tests at the end read back the scripted
 * machine's cursor and need no window.
 */
#include <gtest/gtest.h>

#include "harness/picture.h"
#include "tui/cursor.h"
#include "tui/window.h"
#include "tui/window_output.h"
#include "unit/tui_fixture.h"

namespace {

// Each test's windows are hidden and freed after it, newest first.
class WindowOutput : public TuiTest {
protected:
    // Hands the window over to TearDown. A test must not free it itself, or it would be freed
    // twice.
    Window* openWindow(int top, int left, int bottom, int right, Attr attr, int box,
                       const char* title) {
        Window* W = openWind(top, left, bottom, right, attr, box, title);
        opened_.push_back(W);
        return W;
    }

    // Newest first, because each window gives back the cells it covered, and those may belong to
    // an older one. This also runs when a fatal check has cut the test short.
    void TearDown() override {
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) {
            hideWind(*it);
            freeWind(*it);
        }
    }

private:
    std::vector<Window*> opened_;
};

TEST_F(WindowOutput, TextIsPlacedRelativeToTheBorder) {
    Window* W = openWindow(9, 14, 13, 64, 0x70, BOX_DOUBLE, "");
    // A length of 0 writes the whole string.
    windText(W, 2, 2, 0, "File:", 0x1E);
    EXPECT_EQ(textAt(11, 16, 5), "File:");
    EXPECT_EQ(cellAttr(11, 20), 0x1E);
    EXPECT_EQ(cellChar(11, 21), BLANK);
    windText(W, 3, 2, 3, "abcdef", 0x70);  // exactly len characters
    EXPECT_EQ(textAt(12, 16, 4), "abc ");
}

TEST_F(WindowOutput, CentringByLength) {
    struct Case {
        int left, right;
        const char* text;
        int first_col;
    } cases[] = {
        {14, 64, "0123456789", 34},                  // (50 - 10) / 2 = 20
        {14, 64, "odd", 14 + 23},                    // (50 - 3) / 2 truncates to 23
        {30, 40, "a text wider than the box", 23},   // (10 - 25) / 2 = -7: left of the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Opened directly and not through openWindow, as each row closes its window before the
        // next one opens.
        Window* W = openWind(5, c.left, 10, c.right, 0x70, BOX_DOUBLE, "");
        windText(W, 1, CENTRE_COL, 0, c.text, 0x70);
        EXPECT_EQ(textAt(6, c.first_col, static_cast<int>(std::strlen(c.text))), c.text);
        hideWind(W);
        freeWind(W);
    }
}

TEST_F(WindowOutput, PrintfFormatsAndCentresTheWholeResult) {
    Window* W = openWindow(9, 14, 13, 64, 0x70, BOX_DOUBLE, "");
    windPrintf(W, 1, CENTRE_COL, 0x70, "Record %d of %d", 12, 345);
    // "Record 12 of 345" is 16 characters: (50 - 16) / 2 = 17.
    EXPECT_EQ(textAt(10, 14 + 17, 16), "Record 12 of 345");
    windPrintf(W, 2, 3, 0x07, "%s", "");  // empty result writes nothing
    // Both halves of the cell are looked at: a blank written in 0x07 would have the right
    // character but not the right attribute.
    EXPECT_EQ(cellChar(11, 17), BLANK);
    EXPECT_EQ(cellAttr(11, 17), 0x70);
}

TEST_F(WindowOutput, AttrAndFillLeaveTheBorder) {
    Window* W = openWindow(4, 10, 12, 30, 0x70, BOX_DOUBLE, "");
    windText(W, 3, 1, 0, "keep", 0x70);
    // Recolours columns 11 to 14 and leaves the characters; column 15 is the first one past the
    // run.
    windAttr(W, 3, 1, 4, 0x0F);
    EXPECT_EQ(textAt(7, 11, 4), "keep");
    EXPECT_EQ(cellAttr(7, 14), 0x0F);
    EXPECT_EQ(cellAttr(7, 15), 0x70);

    // Fills from relative row 5 to the last row inside, which is relative row 7, as the bottom
    // border is at 12 - 4 = 8.
    windFill(W, 5, '.', 0x1F);
    EXPECT_TRUE(showsPicture(shownScreen(), 4, 10, {
        "╔═══════════════════╗",
        "║                   ║",
        "║                   ║",
        "║keep               ║",
        "║                   ║",
        "║...................║",
        "║...................║",
        "║...................║",
        "╚═══════════════════╝",
    }));
    EXPECT_EQ(cellAttr(10, 20), 0x1F);
}

TEST_F(WindowOutput, ScrollingMovesOnlyTheInside) {
    Window* W = openWindow(4, 10, 19, 40, 0x70, BOX_DOUBLE, "[ T ]");
    // Labels of equal width: "row 05" .. "row 18".
    auto label = [](int row) { return std::string("row ") + char('0' + row / 10) + char('0' + row % 10); };
    // Each of the 14 rows inside is labelled with its own screen row, so after a scroll the label
    // tells where a line came from.
    for (int rel = 1; rel <= 14; ++rel) windText(W, rel, 1, 0, label(4 + rel).c_str(), 0x70);
    const std::vector<uint8_t> before = screenNow();

    // One line up: row 5 now shows "row 06", and row 18 is left blank in the attribute given to
    // the call.
    windScrollUp(W, 1, 0x1F);
    for (int row = 5; row <= 17; ++row) EXPECT_EQ(textAt(row, 11, 6), label(row + 1)) << row;
    EXPECT_EQ(textAt(18, 11, 29), std::string(29, ' '));
    EXPECT_EQ(cellAttr(18, 11), 0x1F);
    // Borders and title untouched.
    for (int row = 4; row <= 19; ++row) {
        // A screen row takes 160 bytes, two for each cell with the character first, so column 10
        // is at byte 20 and column 40 at byte 80.
        EXPECT_EQ(cellChar(row, 10), before[row * 160 + 20]) << row;
        EXPECT_EQ(cellChar(row, 40), before[row * 160 + 80]) << row;
    }
    for (int col = 10; col <= 40; ++col) {
        EXPECT_EQ(cellChar(4, col), before[4 * 160 + col * 2]) << col;
        EXPECT_EQ(cellChar(19, col), before[19 * 160 + col * 2]) << col;
    }

    // Two lines down: "row 06", which the first scroll had brought to row 5, goes to row 7, and
    // the rows above it are blanked.
    windScrollDown(W, 2, 0x70);
    EXPECT_EQ(textAt(7, 11, 6), label(6));
    EXPECT_EQ(textAt(5, 11, 29), std::string(29, ' '));
    EXPECT_TRUE(showsPicture(shownScreen(), 4, 10, {"╔═"}));

    windScrollUp(W, 0, 0x70);  // 0 lines blanks the whole inside
    EXPECT_TRUE(showsPicture(shownScreen(), 4, 10, {
        "╔════════════[ T ]════════════╗",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "║                             ║",
        "╚═════════════════════════════╝",
    }));
}

using Cursor = TuiTest;

// Hiding sets the bit 0x2000 and leaves the scan lines, so hiding twice gives the same word as
// hiding once, and one showCursor is enough to undo both.
TEST_F(Cursor, HideAndShowKeepTheScanLines) {
    setShape(6, 7);
    hideCursor();
    EXPECT_EQ(script::cursorShape(), 0x2607);
    hideCursor();
    EXPECT_EQ(script::cursorShape(), 0x2607);
    showCursor();
    EXPECT_EQ(script::cursorShape(), 0x0607);
    EXPECT_EQ(getShape(), 0x0607);
    setShapeWord(0x0D0E);
    EXPECT_EQ(getShape(), 0x0D0E);
}

TEST_F(Cursor, OneSavedPositionAndOneSavedShapeThatDoNotNest) {
    setCursor(3, 4);
    saveCursorPos();
    setCursor(5, 5);
    int row, col;
    restoreCursorPos();
    script::cursorPos(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 4);

    // With nested saves only the inner position is left: the restore goes to 11, 21 and not to 10,
    // 20.
    setCursor(10, 20);
    saveCursorPos();
    setCursor(11, 21);
    saveCursorPos();  // the first save is lost
    setCursor(0, 0);
    restoreCursorPos();
    script::cursorPos(&row, &col);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(col, 21);

    // The shape has a store of its own, used in the same way: save, change, restore.
    setShape(6, 7);
    saveShape();
    setShape(0, 7);
    EXPECT_EQ(getShape(), 0x0007);
    restoreShape();
    EXPECT_EQ(getShape(), 0x0607);
}

}  // namespace
