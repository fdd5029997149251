// The ASCII chart as a user sees it: the rows of values, the selection bar,
// scrolling at the edges of the page, the fixed colours.
#include <gtest/gtest.h>

#include <string>

#include "app/editor_state.h"
#include "harness/scenario.h"
#include "tools/ascii_chart.h"
#include "platform/key_codes.h"

namespace {

constexpr int FIRST_LINE_ROW = 5;  // screen row of the first line inside the border
constexpr int LINE_COL = 7;
constexpr int LINES = 16;
constexpr Attr CHART_ATTR = 0x70;
constexpr Attr BAR_ATTR = 0x07;

TEST(ChartRows, ValuesInEightCellsWithTheirCharacters) {
    struct Case {
        int row;
        std::string text;
    } cases[] = {
        {0, std::string("00 00  \xB3" "32 20  \xB3" "64 40 @\xB3 96 60 `\xB3" "128 80 \x80\xB3"
                        "160 A0 \xA0\xB3" "192 C0 \xC0\xB3" "224 E0 \xE0")},
        {1, std::string("01 01 \x01\xB3" "33 21 !\xB3" "65 41 A\xB3 97 61 a\xB3" "129 81 \x81\xB3"
                        "161 A1 \xA1\xB3" "193 C1 \xC1\xB3" "225 E1 \xE1")},
        {13, std::string("13 0D \x0D\xB3" "45 2D -\xB3" "77 4D M\xB3" "109 6D m\xB3" "141 8D \x8D\xB3"
                         "173 AD \xAD\xB3" "205 CD \xCD\xB3" "237 ED \xED")},
        {31, std::string("31 1F \x1F\xB3" "63 3F ?\xB3" "95 5F _\xB3" "127 7F \x7F\xB3" "159 9F \x9F\xB3"
                         "191 BF \xBF\xB3" "223 DF \xDF\xB3" "255 FF  ")},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.text.size(), 68u);
        EXPECT_EQ(std::string(chartRow(c.row).data()), c.text) << c.row;
    }
}

void openChart() {
    colours = DEFAULT_COLOURS;
    asciiChart();
    probe("closed");
}

// The chart row a window line shows, or -1.
int rowOnLine(const Screen& s, int line) {
    const std::string text = s.text(FIRST_LINE_ROW + line, LINE_COL, CHART_ROW_WIDTH);
    for (int r = 0; r < CHART_ROWS; ++r)
        if (text == chartRow(r).data()) return r;
    return -1;
}

// The rows shown on the sixteen lines, as "first..last" when they follow in order.
std::string page(const Screen& s) {
    const int first = rowOnLine(s, 0);
    for (int line = 1; line < LINES; ++line)
        if (rowOnLine(s, line) != first + line) return "not in order";
    return std::to_string(first) + ".." + std::to_string(first + LINES - 1);
}

// The one line in the bar colour, -1 for none, -2 when the colours are mixed.
int barLine(const Screen& s) {
    int bar = -1;
    for (int line = 0; line < LINES; ++line) {
        const int row = FIRST_LINE_ROW + line;
        const Attr first = s.attr(row, LINE_COL);
        for (int col = LINE_COL - 1; col <= LINE_COL + CHART_ROW_WIDTH; ++col) {
            const bool inside = col >= LINE_COL && col < LINE_COL + CHART_ROW_WIDTH;
            if (s.attr(row, col) != (inside ? first : CHART_ATTR)) return -2;
        }
        if (first == BAR_ATTR) {
            if (bar != -1) return -2;
            bar = line;
        } else if (first != CHART_ATTR) {
            return -2;
        }
    }
    return bar;
}

struct View {
    const char* label;
    std::string page;
    int bar;
};

void expectViews(const RunResult& r, std::initializer_list<View> views) {
    for (const View& v : views) {
        EXPECT_EQ(page(r.snap(v.label)), v.page) << v.label;
        EXPECT_EQ(barLine(r.snap(v.label)), v.bar) << v.label;
    }
}

TEST(AsciiChart, OpensOnTheFirstPageWithTheBarOnRowZero) {
    Scenario s;
    s.snapAtRead("open").key(KEY_ESC);
    RunResult r = s.run(openChart);
    const Screen& open = r.snap("open");
    expectViews(r, {{"open", "0..15", 0}});
    EXPECT_EQ(open.text(FIRST_LINE_ROW, LINE_COL, 5), "00 00");
    EXPECT_EQ(open.text(FIRST_LINE_ROW + 15, LINE_COL, 5), "15 0F");
    EXPECT_NE(open.text(4, 6, 70).find("[ ASCII Chart ]"), std::string::npos);
    EXPECT_EQ(open.ch(4, 6), 0xC9);
    EXPECT_EQ(open.ch(21, 75), 0xBC);
    EXPECT_EQ(r.probe, "closed");
}

TEST(AsciiChart, TheBarMovesInThePageAndThePageScrollsAtItsEdges) {
    Scenario s;
    s.key(KEY_UP).snap("up at row 0");
    for (int i = 0; i < 15; ++i) s.key(KEY_DOWN);
    s.snap("last line").key(KEY_DOWN_GREY).snap("scrolled once");
    s.key(KEY_UP_GREY).snap("back up");
    s.key(KEY_END).snap("end");
    for (int i = 0; i < 15; ++i) s.key(KEY_UP);
    s.snap("first line").key(KEY_UP).snap("scrolled down");
    s.key(KEY_DOWN).snap("down in page");
    s.key(KEY_PGDN).key(KEY_DOWN).snap("down at row 31");
    s.key(KEY_HOME).snap("home").key(KEY_END).key(KEY_PGUP).snap("pgup");
    s.keys({keyF(1), KEY_LEFT, 0x1E61, KEY_TAB}).snap("other keys");
    s.key(KEY_ENTER);
    RunResult r = s.run(openChart);
    expectViews(r, {
                       {"up at row 0", "0..15", 0},
                       {"last line", "0..15", 15},
                       {"scrolled once", "1..16", 15},
                       {"back up", "1..16", 14},
                       {"end", "16..31", 15},
                       {"first line", "16..31", 0},
                       {"scrolled down", "15..30", 0},
                       {"down in page", "15..30", 1},
                       {"down at row 31", "16..31", 15},
                       {"home", "0..15", 0},
                       {"pgup", "0..15", 0},
                       {"other keys", "0..15", 0},
                   });
    const Screen& end = r.snap("end");
    EXPECT_EQ(end.text(FIRST_LINE_ROW + 15, LINE_COL + 60, 8), "255 FF  ");
    EXPECT_EQ(r.snap("scrolled once").text(FIRST_LINE_ROW + 15, LINE_COL, 15), "16 10 \x10\xB3" "48 30 0");
    EXPECT_EQ(r.probe, "closed");  // Enter closes as Esc does
}

TEST(AsciiChart, KeepsItsColoursAndPutsTheScreenBack) {
    for (KeyCode close : {KEY_ESC, KEY_ENTER}) {
        Scenario s;
        s.snapAtRead("open").key(close);
        RunResult r = s.run([] {
            colours = DEFAULT_COLOURS;
            for (Attr& a : colours.role) a = 0x1E;
            putCell(12, 40, 'Q', 0x4F);
            asciiChart();
            probe("closed");
        });
        expectViews(r, {{"open", "0..15", 0}});
        EXPECT_EQ(r.snap("open").attr(4, 6), CHART_ATTR);
        EXPECT_EQ(r.screen.ch(12, 40), 'Q');
        EXPECT_EQ(r.screen.attr(12, 40), 0x4F);
        EXPECT_EQ(r.screen.ch(4, 6), 0);
        EXPECT_EQ(r.probe, "closed");
    }
}

}  // namespace
