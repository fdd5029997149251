/*
 * Draws help pages into a window and reads the screen back. The first test builds the expected
 * picture from HELP_TOPICS itself, so it checks placement, clearing and colour but would accept
 * any wording. The second compares chosen lines with literal text, which catches a changed wording
 * or a shifted topic number.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "harness/picture.h"
#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "tui/window.h"
#include "tui/window_output.h"
#include "unit/tui_fixture.h"

namespace {

using HelpPages = TuiTest;

// These are the border's own rows and columns. Inside it are 19 - 4 - 1 = 14 rows and 78 - 24 - 1
// = 53 columns, the sizes used in the loops below.
constexpr int PAGE_TOP = 4, PAGE_LEFT = 24, PAGE_BOTTOM = 19, PAGE_RIGHT = 78;
constexpr Attr BOX_COLOUR = 0x1E;

// Every page, drawn over a window full of other text, is exactly its lines at
// their rows, inside the border, on blanks, in the Box colour.
TEST_F(HelpPages, EveryPageFitsAndClearsWhatWasThere) {
    colours.role[BOX] = BOX_COLOUR;
    Window* W = openWind(PAGE_TOP, PAGE_LEFT, PAGE_BOTTOM, PAGE_RIGHT, BOX_COLOUR, BOX_DOUBLE,
                         "[ Help ]");
    for (int topic = 0; topic < HELP_TOPIC_COUNT; ++topic) {
        SCOPED_TRACE(topic);
        // One window serves all topics, so it is refilled before each page. A cell the page fails
        // to clear then shows up as '#' or as colour 0x4F.
        windFill(W, 1, '#', 0x4F);
        showHelpPage(W, topic);

        std::string expected[PAGE_BOTTOM - PAGE_TOP - 1];
        for (std::string& row : expected) row = std::string(53, ' ');
        for (const HelpLine& line : HELP_TOPICS[topic].lines) {
            // A null text ends a topic's lines before the end of its array.
            if (line.text == nullptr) break;
            const int len = static_cast<int>(std::strlen(line.text));
            // Topic 0 is centred, the others start at column 3. A 16-character line gives (78 - 24
            // - 16) / 2 = 19, the column the next test expects for the title.
            const int col = topic == 0 ? (PAGE_RIGHT - PAGE_LEFT - len) / 2 : 3;
            // Both bounds are checked before the replace below: column 0 would give it an invalid
            // position, and a line running past column 53 would make the expected row longer than
            // the window is wide.
            ASSERT_GE(col, 1) << line.text;
            ASSERT_LE(col + len - 1, 53) << line.text;
            // Window rows and columns count from 1, the array and the string from 0.
            expected[line.row - 1].replace(col - 1, len, line.text);
        }
        for (int row = 1; row <= 14; ++row) {
            EXPECT_EQ(textAt(PAGE_TOP + row, PAGE_LEFT + 1, 53), expected[row - 1]) << row;
            for (int col = 1; col <= 53; ++col)
                ASSERT_EQ(cellAttr(PAGE_TOP + row, PAGE_LEFT + col), BOX_COLOUR) << row << "," << col;
        }
        // The border and everything round the window are as the window drew them.
        EXPECT_TRUE(showsPicture(shownScreen(), PAGE_TOP, PAGE_LEFT, {"╔"}));
        EXPECT_TRUE(showsPicture(shownScreen(), PAGE_TOP + 5, PAGE_LEFT, {"║"}));
        EXPECT_TRUE(showsPicture(shownScreen(), PAGE_TOP + 5, PAGE_RIGHT, {"║"}));
        EXPECT_TRUE(showsPicture(shownScreen(), PAGE_BOTTOM, PAGE_LEFT + 10, {"═"}));
    }
    hideWind(W);
    freeWind(W);
}

// A few pages in full, as the user reads them (the texts are kept as written).
TEST_F(HelpPages, PagesReadAsWritten) {
    // Row and col are relative to the window's top left corner, as in HELP_TOPICS.
    struct Line { int row, col; const char* text; };
    struct Case { int topic; std::vector<Line> lines; } cases[] = {
        {0, {{4, 19, "Ravelcraft v1.03"}}},
        {3, {{4, 3, "This flag will turn on as soon as you have changed"},
             {10, 3, "the current recoord."}}},
        {7, {{3, 3, "To edit the file you must first select either the"},
             {12, 3, "block. The End key acts in a similar way."}}},
        {24, {{2, 3, "Press ? to access the ascii chart."},
              {5, 3, "values and the characters in the IBM ascii set."}}},
        {26, {{2, 3, "Press Alt-0 to access the tabs list window."},
              {13, 3, "that have unknown structures."}}},
    };
    Window* W = openWind(PAGE_TOP, PAGE_LEFT, PAGE_BOTTOM, PAGE_RIGHT, 0x07, BOX_DOUBLE, "");
    for (const Case& c : cases) {
        showHelpPage(W, c.topic);
        for (const Line& line : c.lines)
            EXPECT_EQ(textAt(PAGE_TOP + line.row, PAGE_LEFT + line.col,
                             static_cast<int>(std::strlen(line.text))),
                      line.text)
                << c.topic;
    }
    hideWind(W);
    freeWind(W);
}

}  // namespace
