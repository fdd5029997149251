/*
 * Drives the help viewer with queued keys and compares its screens with literal pictures and with
 * the HELP_TOPICS table. A scenario queues its keys and named snapshots first, then runs either
 * the viewer through runViewer, which fixes the colours, or the whole program, and last reads the
 * snapshots from the result. Small helpers turn screen cells into a list row, the highlighted row
 * or a page's first line, counting from the corners of the two boxes. The last key queued is the
 * one that closes the viewer or the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "help/help_topics.h"
#include "help/help_viewer.h"
#include "model/editor_state.h"
#include "platform/key_codes.h"
#include "tui/pc_glyphs.h"
#include "tui/screen_cells.h"

namespace {

constexpr int LIST_TOP = 4, LIST_LEFT = 1;
constexpr int PAGE_TOP = 4, PAGE_LEFT = 24;
// The list's box is 16 rows high, which leaves 14 for topics between its borders; the scroll
// positions expected below follow from this.
constexpr int VISIBLE = 14;
constexpr Attr LIST = 0x70;
constexpr Attr BAR = 0x07;
constexpr Attr BOX_COLOUR = 0x1E;  // a Box colour unlike the list's

std::string listText(const Screen& s, int visible) {
    return s.text(LIST_TOP + 1 + visible, LIST_LEFT + 1, 18);
}

// Adding 18 blanks before cutting to 18 gives the full width for a short name too, where substr
// alone would return a short string.
std::string padded(const char* name) { return (name + std::string(18, ' ')).substr(0, 18); }

// The visible row painted as the highlight, or -1 unless exactly one is.
int highlightedRow(const Screen& s) {
    int found = -1, count = 0;
    for (int v = 0; v < VISIBLE; ++v) {
        bool bar = true;
        for (int c = 0; c < 18; ++c) bar = bar && s.attr(LIST_TOP + 1 + v, LIST_LEFT + 1 + c) == BAR;
        if (bar) {
            found = v;
            ++count;
        }
    }
    // Two bars, such as an old one not repainted after a move, give -1 just as none does, so a
    // comparison with a row of 0 to 13 fails.
    return count == 1 ? found : -1;
}

// The page shown: its first line, read where a page of topic 1 to 26 puts it.
std::string firstPageLine(const Screen& s, int topic) {
    // The line's row counts from the top border of the page. Just as many cells are read as the
    // text has characters, so the blanks after it do not matter.
    const HelpLine& line = HELP_TOPICS[topic].lines[0];
    return s.text(PAGE_TOP + line.row, PAGE_LEFT + 3, static_cast<int>(std::string(line.text).size()));
}

RunResult runViewer(Scenario& s) {
    return s.run([] {
        colours = DEFAULT_COLOURS;
        // Set after the defaults, which would overwrite it. A colour of its own lets the attribute
        // checks tell which role painted the page.
        colours.role[BOX] = BOX_COLOUR;
        helpViewer();
    });
}

TEST(HelpViewer, OpensOnAboutHighlightedWithTheAboutPage) {
    Scenario s;
    s.snapAtRead("open").key(KEY_ESC);
    RunResult r = runViewer(s);
    const Screen& open = r.snap("open");

    // The list of topics beside the page.
    EXPECT_TRUE(showsPicture(open, LIST_TOP, LIST_LEFT, {
        "╔═════[ Items ]════╗",
        "║ About            ║",
        "║ Ascii            ║",
        "║ AutoSave         ║",
        "║ Changed          ║",
        "║ Clear            ║",
        "║ Cnfg             ║",
        "║ Confirm          ║",
        "║ Editing          ║",
        "║ First            ║",
        "║ Help             ║",
        "║ Hex              ║",
        "║ Jump             ║",
        "║ Last             ║",
        "║ Mouse            ║",
        "╚══════════════════╝",
    }));
    EXPECT_EQ(open.text(LIST_TOP, LIST_LEFT + 6, 9), "[ Items ]");
    EXPECT_EQ(open.text(PAGE_TOP, PAGE_LEFT + 24, 8), "[ Help ]");
    EXPECT_TRUE(showsPicture(open, PAGE_TOP, PAGE_LEFT, {
        "╔═══════════════════════[ Help ]══════════════════════╗",
        "║                                                     ║",
        "║                                                     ║",
        "║                                                     ║",
        "║                  Ravelcraft v1.03                   ║",
        "║                                                     ║",
        "║  A binary file editor working on 256-byte records   ║",
        "║                for Linux terminals.                 ║",
        "║                                                     ║",
        "║                                                     ║",
        "║                                                     ║",
        "║                                                     ║",
        "║                                                     ║",
        "║                                                     ║",
        "║                                                     ║",
        "╚═════════════════════════════════════════════════════╝",
    }));
    EXPECT_EQ(open.attr(PAGE_TOP, PAGE_LEFT), BOX_COLOUR);
    for (int v = 0; v < VISIBLE; ++v) EXPECT_EQ(listText(open, v), padded(HELP_TOPICS[v].name)) << v;
    EXPECT_EQ(listText(open, 0), " About            ");
    EXPECT_EQ(listText(open, 13), " Mouse            ");
    EXPECT_EQ(highlightedRow(open), 0);
    EXPECT_EQ(open.attr(LIST_TOP + 2, LIST_LEFT + 1), LIST);

    EXPECT_EQ(open.text(PAGE_TOP + 4, PAGE_LEFT + 19, 16), "Ravelcraft v1.03");
    EXPECT_EQ(open.attr(PAGE_TOP + 4, PAGE_LEFT + 19), BOX_COLOUR);
    EXPECT_EQ(open.text(PAGE_TOP + 1, PAGE_LEFT + 1, 53), std::string(53, ' '));
}

// Each case starts a new viewer on About, then checks three things that must agree: the visible
// names, the highlighted row and the page.
TEST(HelpViewer, KeysMoveTheHighlightScrollTheListAndShowThePage) {
    const std::vector<uint16_t> down13(13, KEY_DOWN);
    std::vector<uint16_t> down14(14, KEY_DOWN);
    // Thirteen steps down take the highlight from row 0 to row 13 without scrolling, and the
    // fourteenth scrolls by one. On the way back thirteen steps reach row 0 on topic 1, and the
    // fourteenth scrolls to About. The grey key is used there so that both codes for Up are
    // covered.
    std::vector<uint16_t> down14_up14 = down14;
    down14_up14.insert(down14_up14.end(), 14, KEY_UP_GREY);
    std::vector<uint16_t> down14_up = down14;
    down14_up.push_back(KEY_UP);
    // The last topic, and the first one shown when it is at the bottom.
    constexpr int LAST = HELP_TOPIC_COUNT - 1;
    // With the last topic on the bottom row, HELP_TOPIC_COUNT - 1 less this value is 13, the
    // lowest visible row.
    constexpr int LAST_PAGE_FIRST = HELP_TOPIC_COUNT - VISIBLE;
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        int topic;
        int first;  // the first visible topic
    } cases[] = {
        {"Up on About", {KEY_UP}, 0, 0},
        {"Down, grey Down", {KEY_DOWN, KEY_DOWN_GREY}, 2, 0},
        {"Down 13 times: Mouse at the bottom", down13, 13, 0},
        {"Down 14 times scrolls: New at the bottom", down14, 14, 1},
        {"and Up stays in the list", down14_up, 13, 1},
        {"Up back to the top scrolls down", down14_up14, 0, 0},
        {"PgDn", {KEY_DOWN, KEY_DOWN, KEY_PGDN}, LAST, LAST_PAGE_FIRST},
        {"End", {KEY_END}, LAST, LAST_PAGE_FIRST},
        {"Down on the last topic", {KEY_END, KEY_DOWN}, LAST, LAST_PAGE_FIRST},
        {"End, Up", {KEY_END, KEY_UP}, LAST - 1, LAST_PAGE_FIRST},
        {"PgUp", {KEY_END, KEY_UP, KEY_PGUP}, 0, 0},
        {"Home", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_HOME}, 0, 0},
        {"a letter and a function key", {KEY_DOWN, 'q', KEY_F1}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        for (uint16_t k : c.keys) s.key(k);
        s.snapAtRead("after").key(KEY_ENTER);
        RunResult r = runViewer(s);
        const Screen& after = r.snap("after");
        for (int v = 0; v < VISIBLE; ++v)
            EXPECT_EQ(listText(after, v), padded(HELP_TOPICS[c.first + v].name)) << v;
        EXPECT_EQ(highlightedRow(after), c.topic - c.first);
        // About centres its text, so it is recognised by its title; firstPageLine reads where the
        // other pages begin.
        if (c.topic == 0) {
            EXPECT_EQ(after.text(PAGE_TOP + 4, PAGE_LEFT + 19, 16), "Ravelcraft v1.03");
        } else {
            EXPECT_EQ(firstPageLine(after, c.topic), HELP_TOPICS[c.topic].lines[0].text);
        }
    }
}

// The names and page text are written out here, since the cases above take their expectations from
// HELP_TOPICS and would follow a mistake in it.
TEST(HelpViewer, ScrolledListShowsAsciiToNew) {
    Scenario s;
    for (int i = 0; i < 14; ++i) s.key(KEY_DOWN);
    s.snapAtRead("scrolled").key(KEY_ESC);
    RunResult r = runViewer(s);
    const Screen& scrolled = r.snap("scrolled");
    EXPECT_EQ(listText(scrolled, 0), " Ascii            ");
    EXPECT_EQ(listText(scrolled, 13), " New              ");
    EXPECT_EQ(scrolled.text(PAGE_TOP + 2, PAGE_LEFT + 3, 42), "Press Alt-W or click the New command word.");
    EXPECT_EQ(scrolled.text(PAGE_TOP + 8, PAGE_LEFT + 3, 12), "file's name.");
}

TEST(HelpViewer, EscAndEnterCloseAndTheNextRunStartsAtAbout) {
    for (uint16_t close : {KEY_ESC, KEY_ENTER}) {
        Scenario s;
        // Closing on the last topic gives the second run its meaning: a position kept from the
        // first would show there instead of About.
        s.keys({KEY_END, close}).snapAtRead("again").key(KEY_ESC);
        RunResult r = s.run([] {
            colours = DEFAULT_COLOURS;
            setFill(LIGHT_SHADE, ATTR_NORMAL);
            clrScreen();
            helpViewer();
            // Counted between the two runs, so it tells whether the first viewer put back the
            // cells it covered. The 2000 expected is the full screen, 25 rows of 80 columns, and a
            // single cell left behind fails the test.
            int uncovered = 0;
            for (int row = 0; row < SCREEN_ROWS; ++row)
                for (int col = 0; col < SCREEN_COLS; ++col)
                    uncovered += cellChar(row, col) == LIGHT_SHADE && cellAttr(row, col) == ATTR_NORMAL;
            probe("backdrop cells " + std::to_string(uncovered));
            helpViewer();
        });
        ASSERT_EQ(r.end, RunResult::End::RETURNED);
        EXPECT_EQ(r.probe, "backdrop cells 2000");
        EXPECT_EQ(highlightedRow(r.snap("again")), 0);
        EXPECT_EQ(listText(r.snap("again"), 0), " About            ");
    }
}

// The whole program: Alt-H (or F1, the help key of most programs) over a
// shaded backdrop, then the editor again.
class HelpKey : public testing::TestWithParam<KeyCode> {};

TEST_P(HelpKey, ShadesTheBackdropAndTheEditorComesBack) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, 'A'));
    s.key(GetParam()).snapAtRead("help").keys({KEY_DOWN, KEY_ESC}).snap("main").key(KEY_ALT_Q);
    RunResult r = s.runProgram({"DATA.BIN"});
    EXPECT_EQ(r.status, 0);
    const Screen& help = r.snap("help");
    // Column 0 lies left of the list, and row 21 lies below both boxes, which end at row 19, so
    // the backdrop is visible at both places.
    EXPECT_TRUE(showsPicture(help, 0, 0, {"░"}));
    EXPECT_TRUE(showsPicture(help, 21, 40, {"░"}));
    EXPECT_EQ(help.attr(21, 40), 0x07);
    EXPECT_EQ(highlightedRow(help), 0);
    const Screen& main = r.snap("main");
    // 0xB0 is the light shade in code page 437. The data file holds the letter A throughout, so a
    // shade found here would be left over from the backdrop.
    EXPECT_EQ(main.dump().find('\xB0'), std::string::npos);
    EXPECT_EQ(main.text(24, 31, 16), "Ravelcraft v1.03");
}

// The function gives the last part of each test's name. GoogleTest refuses duplicates, so a third
// key needs a name of its own instead of falling into AltH.
INSTANTIATE_TEST_SUITE_P(HelpViewer, HelpKey, testing::Values(KEY_ALT_H, KEY_F1),
                         [](const auto& info) { return info.param == KEY_F1 ? "F1" : "AltH"; });

}  // namespace
