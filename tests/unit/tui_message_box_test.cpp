/*
 * Checks the message box by what it puts on the screen and what it gives back. A held message
 * stays up after showMsg returns, with its window in msgWind, so its place, lines and colours can
 * be read at leisure. A timed call with an empty text then takes it down, which must clear msgWind
 * and restore the covered cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "tui/dialog_colours.h"
#include "tui/tui_state.h"
#include "tui/message_box.h"
#include "unit/tui_fixture.h"

namespace {

using MessageBox = TuiTest;

constexpr Attr BOX_ATTR = 0x70;  // the default Box colour

// The expected places fit (80 - width) / 2 and (24 - height) / 2, both rounded down. "Record out
// of range" has 19 characters, so the box is 23 wide and 5 high and stands at column 28, row 9.
TEST_F(MessageBox, HeldMessageGeometryAndLines) {
    // Lines between semicolons, empty ones dropped, at most five; a border
    // and a blank all round.
    const Picture ONE_TWO = {
        "╔═════╗",
        "║     ║",
        "║ one ║",
        "║ two ║",
        "║     ║",
        "╚═════╝",
    };
    const Picture EMPTY = {
        "╔══╗",
        "║  ║",
        "║  ║",
        "╚══╝",
    };
    // Too wide for the screen: cut to 76 characters, the box spans it.
    const std::string ninety(90, 'w');
    // 76 characters, two blanks and two borders make up the 80 columns. The second line is not
    // affected by the cut.
    const Picture WIDE = {
        "╔" + repeated("═", 78) + "╗",
        "║" + std::string(78, ' ') + "║",
        "║ " + std::string(76, 'w') + " ║",
        "║ end" + std::string(74, ' ') + "║",
        "║" + std::string(78, ' ') + "║",
        "╚" + repeated("═", 78) + "╝",
    };
    struct Case {
        std::string text;
        int top, left;
        Picture box;
    } cases[] = {
        {"Record out of range", 9, 28, {
            "╔═════════════════════╗",
            "║                     ║",
            "║ Record out of range ║",
            "║                     ║",
            "╚═════════════════════╝",
        }},
        {"one;two", 9, 36, ONE_TWO},
        {"one;;two", 9, 36, ONE_TWO},
        {";one;two;", 9, 36, ONE_TWO},
        {"short;a longer line", 9, 31, {
            "╔═══════════════╗",
            "║               ║",
            "║ short         ║",
            "║ a longer line ║",
            "║               ║",
            "╚═══════════════╝",
        }},
        {"a;b;c;d;e;f;g", 7, 37, {
            "╔═══╗",
            "║   ║",
            "║ a ║",
            "║ b ║",
            "║ c ║",
            "║ d ║",
            "║ e ║",
            "║   ║",
            "╚═══╝",
        }},
        {"", 10, 38, EMPTY},
        {";;", 10, 38, EMPTY},
        {ninety + ";end", 9, 0, WIDE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        paintPattern();
        const std::vector<uint8_t> before = screenNow();
        showMsg(MsgMode::HELD, 3, "", c.text.c_str());
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(msgWind, nullptr);
        EXPECT_EQ(msgWind->top, c.top);
        EXPECT_EQ(msgWind->left, c.left);
        // The window's edges are inclusive, hence the - 1: six rows from 9 end at 14.
        EXPECT_EQ(msgWind->bottom, c.top + static_cast<int>(c.box.size()) - 1);
        EXPECT_EQ(msgWind->right, c.left + pictureWidth(c.box) - 1);
        EXPECT_TRUE(showsPicture(shownScreen(), c.top, c.left, c.box));
        for (int row = msgWind->top; row <= msgWind->bottom; ++row)
            for (int col = msgWind->left; col <= msgWind->right; ++col)
                ASSERT_EQ(cellAttr(row, col), BOX_ATTR) << row << "," << col;
        // Must come before the next row, which paints the pattern anew and opens its own box.
        showMsg(MsgMode::TIMED, 0, "", "");  // the close request
        EXPECT_EQ(msgWind, nullptr);
        EXPECT_EQ(screenNow(), before);
    }
}

TEST_F(MessageBox, TitleSitsInTheTopBorderInTheBoxColour) {
    // Set before the call, since the box takes its colour when it is drawn; the title and the text
    // are both expected in it.
    dialog_colours.box = 0x1E;
    showMsg(MsgMode::HELD, 0, " [ Error ] ", "Unable to open C:\\X");
    // 19 characters: columns 28 to 50; the title starts (22 - 11) / 2 + 1 = 6
    // columns right of the left border.
    EXPECT_EQ(msgWind->left, 28);
    EXPECT_EQ(textAt(9, 34, 11), " [ Error ] ");
    EXPECT_EQ(cellAttr(9, 34), 0x1E);
    EXPECT_EQ(cellAttr(11, 30), 0x1E);
    showMsg(MsgMode::TIMED, 0, "", "");
}

// The request is made twice, so that the first one is also shown to leave nothing behind that the
// second would act on. The pattern makes any stray write visible.
TEST_F(MessageBox, CloseRequestWithoutAHeldMessageDoesNothing) {
    paintPattern();
    const std::vector<uint8_t> before = screenNow();
    showMsg(MsgMode::TIMED, 0, "", "");
    showMsg(MsgMode::TIMED, 0, "", "");
    EXPECT_EQ(msgWind, nullptr);
    EXPECT_EQ(screenNow(), before);
}

}  // namespace
