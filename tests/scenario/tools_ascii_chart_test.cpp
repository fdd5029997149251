// The ASCII chart as a user sees it: the rows of values, the selection bar,
// scrolling at the edges of the page, the fixed colours.
#include <gtest/gtest.h>

#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/key_codes.h"
#include "tools/ascii_chart.h"

namespace {

constexpr int FIRST_LINE_ROW = 5;  // screen row of the first line inside the border
constexpr int LINE_COL = 7;
constexpr int LINES = 16;
constexpr Attr CHART_ATTR = 0x70;
// The chart's colour with its two halves exchanged, so the bar is the same pair of colours in
// reverse.
constexpr Attr BAR_ATTR = 0x07;

// Chart row n holds n, n + 32, n + 64 and so on up to n + 224: row 13 runs 13, 45, 77 up to 237.
// The literals are split after \xB3 because a hex escape takes in every hex digit that follows, so
// "\xB332" would be read as one character.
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
        // Checks the table itself before the chart: three cells of 7 characters, five of 8 and
        // seven separators make 21 + 40 + 7 = 68.
        ASSERT_EQ(c.text.size(), 68u);
        // The string is read up to its first zero byte, so value 0 has to be shown as a blank; its
        // own character would end row 0 after "00 00 ".
        EXPECT_EQ(std::string(chartRow(c.row).data()), c.text) << c.row;
    }
}

void openChart() {
    colours = DEFAULT_COLOURS;
    asciiChart();
    // Runs only once asciiChart has returned, so a probe of "closed" proves that the last key
    // ended the chart.
    probe("closed");
}

// The chart row a window line shows, or -1.
int rowOnLine(const Screen& s, int line) {
    const std::string text = s.text(FIRST_LINE_ROW + line, LINE_COL, CHART_ROW_WIDTH);
    // Each row starts with its own number, so at most one can match.
    for (int r = 0; r < CHART_ROWS; ++r)
        if (text == chartRow(r).data()) return r;
    return -1;
}

// The rows shown on the sixteen lines, as "first..last" when they follow in order.
std::string page(const Screen& s) {
    // When the first line shows no chart row this is -1, and the result is then a text that none
    // of the expected views contains.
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
        // Goes one cell past the row on both sides, to columns 6 and 75, so that a bar spilling
        // onto the border counts as mixed colours.
        for (int col = LINE_COL - 1; col <= LINE_COL + CHART_ROW_WIDTH; ++col) {
            const bool inside = col >= LINE_COL && col < LINE_COL + CHART_ROW_WIDTH;
            if (s.attr(row, col) != (inside ? first : CHART_ATTR)) return -2;
        }
        if (first == BAR_ATTR) {
            // A second line in the bar colour is an error too, such as an old bar not repainted
            // after a move.
            if (bar != -1) return -2;
            bar = line;
        } else if (first != CHART_ATTR) {
            return -2;
        }
    }
    return bar;
}

// What one snapshot must show; bar is a window line from 0 to 15, not a chart row. With page
// "1..16" and bar 14 the selected row is 15.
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
    // The picture gives the characters as code page 437 draws them. Control codes such as 7, 10
    // and 13 must appear as symbols and not act on the screen.
    EXPECT_TRUE(showsPicture(open, 4, 6, {
        "╔═══════════════════════════[ ASCII Chart ]══════════════════════════╗",
        "║00 00  │32 20  │64 40 @│ 96 60 `│128 80 Ç│160 A0 á│192 C0 └│224 E0 α║",
        "║01 01 ☺│33 21 !│65 41 A│ 97 61 a│129 81 ü│161 A1 í│193 C1 ┴│225 E1 ß║",
        "║02 02 ☻│34 22 \"│66 42 B│ 98 62 b│130 82 é│162 A2 ó│194 C2 ┬│226 E2 Γ║",
        "║03 03 ♥│35 23 #│67 43 C│ 99 63 c│131 83 â│163 A3 ú│195 C3 ├│227 E3 π║",
        "║04 04 ♦│36 24 $│68 44 D│100 64 d│132 84 ä│164 A4 ñ│196 C4 ─│228 E4 Σ║",
        "║05 05 ♣│37 25 %│69 45 E│101 65 e│133 85 à│165 A5 Ñ│197 C5 ┼│229 E5 σ║",
        "║06 06 ♠│38 26 &│70 46 F│102 66 f│134 86 å│166 A6 ª│198 C6 ╞│230 E6 µ║",
        "║07 07 •│39 27 '│71 47 G│103 67 g│135 87 ç│167 A7 º│199 C7 ╟│231 E7 τ║",
        "║08 08 ◘│40 28 (│72 48 H│104 68 h│136 88 ê│168 A8 ¿│200 C8 ╚│232 E8 Φ║",
        "║09 09 ○│41 29 )│73 49 I│105 69 i│137 89 ë│169 A9 ⌐│201 C9 ╔│233 E9 Θ║",
        "║10 0A ◙│42 2A *│74 4A J│106 6A j│138 8A è│170 AA ¬│202 CA ╩│234 EA Ω║",
        "║11 0B ♂│43 2B +│75 4B K│107 6B k│139 8B ï│171 AB ½│203 CB ╦│235 EB δ║",
        "║12 0C ♀│44 2C ,│76 4C L│108 6C l│140 8C î│172 AC ¼│204 CC ╠│236 EC ∞║",
        "║13 0D ♪│45 2D -│77 4D M│109 6D m│141 8D ì│173 AD ¡│205 CD ═│237 ED φ║",
        "║14 0E ♫│46 2E .│78 4E N│110 6E n│142 8E Ä│174 AE «│206 CE ╬│238 EE ε║",
        "║15 0F ☼│47 2F /│79 4F O│111 6F o│143 8F Å│175 AF »│207 CF ╧│239 EF ∩║",
        "╚════════════════════════════════════════════════════════════════════╝",
    }));
    EXPECT_EQ(r.probe, "closed");
}

// One long script, where each view depends on the keys before it. Inserting or removing a key
// shifts the views after it.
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
    // The bar is on row 16 here, and a full page further would be row 32, past the last row. The
    // view must stop at 16..31 with the bar on row 31.
    s.key(KEY_PGDN).key(KEY_DOWN).snap("down at row 31");
    // PgUp from row 31 has to reach row 0, not row 15, which is only sixteen rows up.
    s.key(KEY_HOME).snap("home").key(KEY_END).key(KEY_PGUP).snap("pgup");
    // Keys without a meaning in the chart must neither move the bar nor close the window; the
    // snapshot after them would otherwise differ from "pgup".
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
    // The last cell starts at 60: three cells of 7 and four of 8, each with a separator, are 24 +
    // 36.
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
            // Every configurable colour gets a value the chart never uses, so a chart drawn with
            // one of them would fail the checks for the fixed colours.
            for (Attr& a : colours.role) a = 0x1E;
            // This cell lies under the chart, which covers rows 4 to 21 and columns 6 to 75, so it
            // can reappear only if the chart restores both character and colour.
            putCell(12, 40, 'Q', 0x4F);
            asciiChart();
            probe("closed");
        });
        expectViews(r, {{"open", "0..15", 0}});
        EXPECT_EQ(r.snap("open").attr(4, 6), CHART_ATTR);
        EXPECT_EQ(r.screen.ch(12, 40), 'Q');
        EXPECT_EQ(r.screen.attr(12, 40), 0x4F);
        // Nothing was drawn at this corner before the chart opened, so it has to return to 0 and
        // not keep a piece of the border.
        EXPECT_EQ(r.screen.ch(4, 6), 0);
        EXPECT_EQ(r.probe, "closed");
    }
}

}  // namespace
