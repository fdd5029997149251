#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "tui/dialog_colours.h"
#include "tui/message_box.h"
#include "unit/tui_fixture.h"

namespace {

using MessageBox = TuiTest;

constexpr Attr BOX_ATTR = 0x70;  // the default Box colour

TEST_F(MessageBox, HeldMessageGeometryAndLines) {
    const std::string ninety(90, 'w');
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        int top, left, bottom, right;
    } cases[] = {
        {"Record out of range", {"Record out of range"}, 9, 28, 13, 50},
        {"one;two", {"one", "two"}, 9, 36, 14, 42},
        {"one;;two", {"one", "two"}, 9, 36, 14, 42},
        {";one;two;", {"one", "two"}, 9, 36, 14, 42},
        {"short;a longer line", {"short", "a longer line"}, 9, 31, 14, 47},
        {"a;b;c;d;e;f;g", {"a", "b", "c", "d", "e"}, 7, 37, 15, 41},
        {"", {}, 10, 38, 13, 41},
        {";;", {}, 10, 38, 13, 41},
        // Too wide for the screen: cut to 76 characters, the box spans it.
        {ninety + ";end", {std::string(76, 'w'), "end"}, 9, 0, 14, 79},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        paintPattern();
        const std::vector<uint8_t> before = screenNow();
        showMsg(MsgMode::HELD, 3, "", c.text.c_str());
        ASSERT_NE(msgWind, nullptr);
        EXPECT_EQ(msgWind->top, c.top);
        EXPECT_EQ(msgWind->left, c.left);
        EXPECT_EQ(msgWind->bottom, c.bottom);
        EXPECT_EQ(msgWind->right, c.right);
        EXPECT_TRUE(showsPicture(shownScreen(), c.top, c.left, {"╔"}));
        EXPECT_TRUE(showsPicture(shownScreen(), c.bottom, c.right, {"╝"}));
        const int inside = c.right - c.left - 1;
        EXPECT_EQ(textAt(c.top + 1, c.left + 1, inside), std::string(inside, ' '));
        EXPECT_EQ(textAt(c.bottom - 1, c.left + 1, inside), std::string(inside, ' '));
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const int row = c.top + 2 + static_cast<int>(i);
            std::string shown = " " + c.lines[i];
            shown.resize(inside, ' ');
            EXPECT_EQ(textAt(row, c.left + 1, inside), shown) << "line " << i;
            EXPECT_EQ(cellAttr(row, c.left + 2), BOX_ATTR);
        }
        showMsg(MsgMode::TIMED, 0, "", "");  // the close request
        EXPECT_EQ(msgWind, nullptr);
        EXPECT_EQ(screenNow(), before);
    }
}

TEST_F(MessageBox, TitleSitsInTheTopBorderInTheBoxColour) {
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

TEST_F(MessageBox, CloseRequestWithoutAHeldMessageDoesNothing) {
    paintPattern();
    const std::vector<uint8_t> before = screenNow();
    showMsg(MsgMode::TIMED, 0, "", "");
    showMsg(MsgMode::TIMED, 0, "", "");
    EXPECT_EQ(msgWind, nullptr);
    EXPECT_EQ(screenNow(), before);
}

}  // namespace
