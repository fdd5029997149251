/*
 * Checks the colour dialog by scripted keys, the screens they lead to and the bytes left behind.
 * Most tests queue their keys on a Scenario, then call runDialog, which hands seven attribute
 * bytes straight to colourDialog and probes them afterwards. The snapshots are read through
 * framedValue, which finds the chosen palette value, and highlightedEntry, which finds the
 * selected list entry. A script has to end with a key that closes the dialog, because the probe is
 * taken only after it returns. The last test runs the whole program instead and follows a change
 * to the main screen and the configuration file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "colours/colour_dialog.h"
#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/key_codes.h"
#include "tui/pc_glyphs.h"
#include "tui/screen_cells.h"

namespace {

// Where the dialog's parts stand on the screen.
constexpr int ITEMS_TOP = 3, ITEMS_LEFT = 2;
// The corner is the window's border, so the labels begin one row down and one column in.
constexpr int DEMO_TOP = 3, DEMO_LEFT = 43;
constexpr int PALETTE_TOP = 14, PALETTE_LEFT = 32;
// An attribute byte holds the background in its high nibble and the foreground in its low one. 70h
// is black on light grey, and BAR, 07h, is the same pair exchanged.
constexpr Attr DIALOG = 0x70;
constexpr Attr BAR = 0x07;

// The top border and one blank row come before the list, so entry 0 is on row 5 and entry 13 on
// row 18.
int entryScreenRow(int entry) { return ITEMS_TOP + 2 + entry; }

// The screen cell of palette value v's block.
int blockRow(int v) { return PALETTE_TOP + (v < 8 ? 2 : 4); }
// Eight blocks share a row, five columns apart, so v and v + 8 stand in the same column. Value 10
// is at row 18, column 46.
int blockCol(int v) { return PALETTE_LEFT + 4 + 5 * (v % 8); }

// The frame is drawn in the cells round the block, so the 3 by 3 picture starts one row above and
// one column left of it. The block itself must still be in the middle.
bool framed(const Screen& s, int v) {
    const int r = blockRow(v), c = blockCol(v);
    return showsPicture(s, r - 1, c - 1, {
        "┌─┐",
        "│█│",
        "└─┘",
    });
}

// The palette value that carries the frame, or -1 unless exactly one does.
int framedValue(const Screen& s) {
    // Counting the matches, rather than stopping at the first, lets a frame left behind at the old
    // value show up as -1.
    int found = -1, count = 0;
    for (int v = 0; v < 16; ++v)
        if (framed(s, v)) {
            found = v;
            ++count;
        }
    return count == 1 ? found : -1;
}

// The list entry painted as the selection bar, or -1 unless exactly one is.
int highlightedEntry(const Screen& s) {
    // There are 14 entries because each of the seven colour bytes has a foreground and a
    // background.
    int found = -1, count = 0;
    for (int e = 0; e < 14; ++e) {
        bool bar = true;
        // The bar must fill the whole inner width of 20 cells; one cell in another colour
        // disqualifies the entry.
        for (int c = 0; c < 20; ++c) bar = bar && s.attr(entryScreenRow(e), ITEMS_LEFT + 1 + c) == BAR;
        if (bar) {
            found = e;
            ++count;
        }
    }
    return count == 1 ? found : -1;
}

std::string hexBytes(const uint8_t* bytes, int n) {
    std::string out;
    // Room for two digits and the terminating zero that snprintf writes.
    char two[3];
    for (int i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
    }
    return out;
}

// Runs the dialog on these seven bytes over a shaded screen; the probe is
// the bytes when it returns.
RunResult runDialog(Scenario& s, const std::string& start) {
    // The bytes are captured by value, so the session has its own copy of them.
    return s.run([start] {
        colours = DEFAULT_COLOURS;
        // The shade fills the screen before the dialog opens, so a test can tell what the windows
        // cover and whether the backdrop comes back.
        setFill(LIGHT_SHADE, ATTR_NORMAL);
        clrScreen();
        uint8_t bytes[COLOUR_ROLES];
        // Start must hold at least COLOUR_ROLES characters. The cast keeps a value such as 9Fh
        // positive where char is signed.
        for (int i = 0; i < COLOUR_ROLES; ++i) bytes[i] = static_cast<uint8_t>(start[i]);
        // The dialog edits the array in place and returns once the script closes it, so the probe
        // below sees the final values.
        colourDialog(bytes);
        probe(hexBytes(bytes, COLOUR_ROLES));
    });
}

// Entry e belongs to byte e / 2: even entries are its low nibble, the foreground, and odd ones its
// high nibble, the background. Entry 0 therefore starts at 7 and entry 1 at 0.
const std::string DEFAULT_BYTES("\x07\x0F\x70\x07\x70\x70\x07", 7);

// The dialog is opened and closed without a change. The picture checks the layout, the checks
// after it the exact characters and attributes, and the last loop the screen after closing.
TEST(ColourDialog, OpensOnTheFirstChoiceWithEveryPartDrawn) {
    Scenario s;
    s.snapAtRead("open").key(KEY_ESC);
    RunResult r = runDialog(s, DEFAULT_BYTES);
    const Screen& open = r.snap("open");

    // The three windows over the shaded screen.
    EXPECT_TRUE(showsPicture(open, 0, 0, {
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░╔══════[ Items ]═════╗░░░░░░░░░░░░░░░░░░░┌──────[ Demo ]─────┐░░░░░░░░░░░░░░░░",
        "░░║                    ║░░░░░░░░░░░░░░░░░░░│  Text Normal      │░░░░░░░░░░░░░░░░",
        "░░║ Normal Text FG     ║░░░░░░░░░░░░░░░░░░░│  Text HiLight     │░░░░░░░░░░░░░░░░",
        "░░║ Normal Text BG     ║░░░░░░░░░░░░░░░░░░░│  Text Edit        │░░░░░░░░░░░░░░░░",
        "░░║ Hilight Text FG    ║░░░░░░░░░░░░░░░░░░░│  Cursor Edit      │░░░░░░░░░░░░░░░░",
        "░░║ Hilight Text BG    ║░░░░░░░░░░░░░░░░░░░│  Cursor Non-Edit  │░░░░░░░░░░░░░░░░",
        "░░║ Edit Block FG      ║░░░░░░░░░░░░░░░░░░░│  Box              │░░░░░░░░░░░░░░░░",
        "░░║ Edit Block BG      ║░░░░░░░░░░░░░░░░░░░│  Box Entry        │░░░░░░░░░░░░░░░░",
        "░░║ Edit Cursor FG     ║░░░░░░░░░░░░░░░░░░░└───────────────────┘░░░░░░░░░░░░░░░░",
        "░░║ Edit Cursor BG     ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░║ Non-Edit Cursor FG ║░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░║ Non-Edit Cursor BG ║░░░░░░░░╔════════════[ Colour Choices ]════════════╗░░░░",
        "░░║ Box FG             ║░░░░░░░░║                                     ┌─┐  ║░░░░",
        "░░║ Box BG             ║░░░░░░░░║   █    █    █    █    █    █    █   │█│  ║░░░░",
        "░░║ Box Entry FG       ║░░░░░░░░║                                     └─┘  ║░░░░",
        "░░║ Box Entry BG       ║░░░░░░░░║   █    █    █    █    █    █    █    █   ║░░░░",
        "░░║                    ║░░░░░░░░║                                          ║░░░░",
        "░░╚═[ ← → = Change ]═══╝░░░░░░░░╚═════════[ Esc or Enter = Quit ]══════════╝░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
        "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
    }));
    EXPECT_EQ(open.text(ITEMS_TOP, ITEMS_LEFT + 7, 9), "[ Items ]");
    EXPECT_EQ(open.text(entryScreenRow(0), ITEMS_LEFT + 1, 20), " Normal Text FG     ");
    EXPECT_EQ(open.text(entryScreenRow(9), ITEMS_LEFT + 1, 20), " Non-Edit Cursor BG ");
    EXPECT_EQ(open.text(entryScreenRow(13), ITEMS_LEFT + 1, 20), " Box Entry BG       ");
    // The arrows are compared as their character codes, 1Bh and 1Ah. The text lies in the bottom
    // border, on row 20.
    EXPECT_EQ(open.text(20, ITEMS_LEFT + 2, 16), "[ \x1B \x1A = Change ]");
    EXPECT_EQ(highlightedEntry(open), 0);
    // The row after the bar keeps the dialog's own colour, so the bar is one row high.
    EXPECT_EQ(open.attr(entryScreenRow(1), ITEMS_LEFT + 1), DIALOG);

    // The frame stands on light grey, value 7: window row 2, column 39.
    EXPECT_EQ(framedValue(open), 7);
    EXPECT_EQ(blockCol(7) - PALETTE_LEFT, 39);
    for (int v = 0; v < 16; ++v) {
        EXPECT_TRUE(showsPicture(open, blockRow(v), blockCol(v), {"█"})) << v;
        // Each block is painted in its own value on the dialog's light grey. Value 7 comes out as
        // 77h, grey on grey, so only its frame can be seen.
        EXPECT_EQ(open.attr(blockRow(v), blockCol(v)), 0x70 + v) << v;
    }
    EXPECT_EQ(open.text(PALETTE_TOP, PALETTE_LEFT + 13, 18), "[ Colour Choices ]");
    EXPECT_EQ(open.text(20, PALETTE_LEFT + 10, 23), "[ Esc or Enter = Quit ]");

    // Each demonstration label in its own colour.
    const char* labels[] = {"  Text Normal      ", "  Text HiLight     ", "  Text Edit        ",
                            "  Cursor Edit      ", "  Cursor Non-Edit  ", "  Box              ",
                            "  Box Entry        "};
    EXPECT_EQ(open.text(DEMO_TOP, DEMO_LEFT + 7, 8), "[ Demo ]");
    for (int i = 0; i < COLOUR_ROLES; ++i) {
        EXPECT_EQ(open.text(DEMO_TOP + 1 + i, DEMO_LEFT + 1, 19), labels[i]);
        // The whole width of 19 cells is checked, blanks included, since a background colour shows
        // there too. The default bytes are all below 80h, so they compare correctly even where
        // char is signed.
        for (int c = 0; c < 19; ++c)
            EXPECT_EQ(open.attr(DEMO_TOP + 1 + i, DEMO_LEFT + 1 + c), DEFAULT_BYTES[i]) << i;
    }

    // Nothing of the shaded backdrop shows inside the windows; it shows round them.
    struct Box { int top, left, bottom, right; } boxes[] = {
        {ITEMS_TOP, ITEMS_LEFT, 20, 23}, {DEMO_TOP, DEMO_LEFT, 11, 63},
        {PALETTE_TOP, PALETTE_LEFT, 20, 75}};
    // Only the cells inside the borders are searched. B0h is the code of the light shade
    // character.
    for (const Box& b : boxes)
        for (int row = b.top + 1; row < b.bottom; ++row)
            EXPECT_EQ(open.text(row, b.left + 1, b.right - b.left - 1).find('\xB0'), std::string::npos)
                << row << "," << b.left;
    EXPECT_TRUE(showsPicture(open, 0, 0, {"░"}));
    // Row 12 lies between the Demo window, which ends on row 11, and the palette, which starts on
    // row 14.
    EXPECT_TRUE(showsPicture(open, 12, 50, {"░"}));

    // Closed: the backdrop is whole again.
    for (int row = 0; row < SCREEN_ROWS; ++row)
        EXPECT_EQ(r.screen.text(row), std::string(SCREEN_COLS, '\xB0')) << row;
}

// Left and Right step the selected nibble by one and wrap between 0 and 15 without carrying into
// the other nibble: 9Fh with Right on the foreground gives 90h, not A0h. The cases use the grey
// arrow keys as well as the plain ones.
TEST(ColourDialog, LeftAndRightChangeOneNibbleAndShowIt) {
    struct Case {
        const char* what;
        std::string start;
        std::vector<uint16_t> keys;
        const char* bytes;
        int frame;  // the framed value after the keys
    } cases[] = {
        {"background of 07h, Right", DEFAULT_BYTES, {KEY_DOWN, KEY_RIGHT}, "170F7007707007", 1},
        {"background, Right 8 times: blink", DEFAULT_BYTES,
         {KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
          KEY_RIGHT_GREY},
         "870F7007707007", 8},
        {"background of 07h, Left wraps", DEFAULT_BYTES, {KEY_DOWN, KEY_LEFT}, "F70F7007707007", 15},
        {"foreground 15, Right wraps to 0", std::string("\x9F\x0F\x70\x07\x70\x70\x07", 7),
         {KEY_RIGHT}, "900F7007707007", 0},
        {"foreground 0, Left wraps to 15", std::string("\x90\x0F\x70\x07\x70\x70\x07", 7),
         {KEY_LEFT_GREY}, "9F0F7007707007", 15},
        {"last entry after PgDn", DEFAULT_BYTES, {KEY_PGDN, KEY_RIGHT, KEY_RIGHT}, "070F7007707027", 2},
        {"Box foreground after Down x10", DEFAULT_BYTES,
         {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN,
          KEY_DOWN, KEY_LEFT},
         "070F7007707F07", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        for (uint16_t k : c.keys) s.key(k);
        s.snapAtRead("after").key(KEY_ESC);
        RunResult r = runDialog(s, c.start);
        EXPECT_EQ(r.probe, c.bytes);
        const Screen& after = r.snap("after");
        EXPECT_EQ(framedValue(after), c.frame);
        // Every demonstration label shows its byte as it now stands.
        for (int i = 0; i < COLOUR_ROLES; ++i) {
            // Two digits are cut out for each byte and read as hex, so "87" gives 135 and no sign
            // can get in the way.
            const int want = std::stoi(std::string(c.bytes + 2 * i, 2), nullptr, 16);
            // The first and last cells of the label stand for its whole width.
            EXPECT_EQ(after.attr(DEMO_TOP + 1 + i, DEMO_LEFT + 1), want) << i;
            EXPECT_EQ(after.attr(DEMO_TOP + 1 + i, DEMO_LEFT + 19), want) << i;
        }
    }
}

// The bar stops at both ends of the list, unlike the colour values, which wrap. Home and PgUp lead
// to the first entry, End and PgDn to the last, and keys without a meaning here leave the bar
// where it is.
TEST(ColourDialog, KeysMoveTheBarAndTheFrameFollowsTheEntrysValue) {
    // A different value for every nibble, so that the frame tells the entry.
    const std::string start("\x10\x32\x54\x76\x98\xBA\xDC", 7);
    // The frame is expected at the entry's own number: byte 1 is 32h, so entry 2 has value 2 and
    // entry 3 has value 3.
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        int entry;
    } cases[] = {
        {"nothing", {}, 0},
        {"Up on the first", {KEY_UP}, 0},
        {"Down, grey Down", {KEY_DOWN, KEY_DOWN_GREY}, 2},
        {"Down, Down, Up", {KEY_DOWN, KEY_DOWN, KEY_UP_GREY}, 1},
        {"PgDn", {KEY_PGDN}, 13},
        {"End, Down on the last", {KEY_END, KEY_DOWN}, 13},
        {"End, Up", {KEY_END, KEY_UP}, 12},
        {"Down, Home", {KEY_DOWN, KEY_HOME}, 0},
        {"End, PgUp", {KEY_END, KEY_PGUP}, 0},
        {"a letter, F1, Tab", {'x', KEY_F1, KEY_TAB}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        for (uint16_t k : c.keys) s.key(k);
        // These cases close with Enter, where the other tests use Esc.
        s.snapAtRead("after").key(KEY_ENTER);
        RunResult r = runDialog(s, start);
        EXPECT_EQ(r.probe, "1032547698BADC");  // moving changes no colour
        const Screen& after = r.snap("after");
        EXPECT_EQ(highlightedEntry(after), c.entry);
        EXPECT_EQ(framedValue(after), c.entry);
    }
}

// The clicks land on entry 5 and on the block of value 3. Had either been taken, the bar or the
// frame would have moved. Right then turns 07h into 08h, which shows that entry 0 is still the one
// being changed.
TEST(ColourDialog, ClicksAreNotRead) {
    Scenario s;
    s.click(entryScreenRow(5), ITEMS_LEFT + 4).click(blockRow(3), blockCol(3));
    s.snapAtRead("after clicks").key(KEY_RIGHT).key(KEY_ESC);
    RunResult r = runDialog(s, DEFAULT_BYTES);
    EXPECT_EQ(highlightedEntry(r.snap("after clicks")), 0);
    EXPECT_EQ(framedValue(r.snap("after clicks")), 7);
    EXPECT_EQ(r.probe, "080F7007707007");
}

// The whole program: Alt-G over the editor, a change, Esc; the editor comes
// back in the new colours and keeps them in its configuration file.
TEST(ColourDialog, ChangesKeptOnEscReachTheScreenAndTheConfigFile) {
    Scenario s;
    s.writeFile("DATA.BIN", std::string(RECORD_SIZE, 'A'));
    s.key(KEY_ALT_G).snapAtRead("dialog");
    // Down selects the Normal Text background, and two steps right make 07h into 27h. PgDn goes to
    // the Box Entry background, where Left wraps 0 to 15 and makes 07h into F7h.
    s.keys({KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_PGDN, KEY_LEFT, KEY_ESC}).snap("main");
    s.key(KEY_ALT_Q);
    RunResult r = s.runProgram({"DATA.BIN"});
    ASSERT_EQ(r.end, RunResult::End::EXITED);
    EXPECT_EQ(r.status, 0);

    const Screen& dialog = r.snap("dialog");
    EXPECT_TRUE(showsPicture(dialog, 0, 0, {"░"}));
    // The backdrop is still in the old Text Normal colour, as nothing has been changed yet.
    EXPECT_EQ(dialog.attr(0, 0), 0x07);

    const Screen& main = r.snap("main");
    // No shaded cell may be left from the dialog's backdrop.
    EXPECT_EQ(main.dump().find('\xB0'), std::string::npos);
    EXPECT_EQ(main.attr(23, 40), 0x27);  // a blank in Text Normal
    EXPECT_EQ(main.text(24, 31, 16), "Ravelcraft v1.03");

    const std::string config = s.readFile("ravel.cfg");
    ASSERT_EQ(config.size(), 115u);
    // The seven colour bytes are the first in the file, in the order of the dialog's list.
    EXPECT_EQ(config.substr(0, 7), std::string("\x27\x0F\x70\x07\x70\x70\xF7", 7));
}

}  // namespace
