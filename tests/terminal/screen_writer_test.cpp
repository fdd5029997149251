#include "platform/terminal/codec/screen_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model_terminal.h"
#include "platform/terminal/terminfo.h"
#include "platform/terminal/codec/cp437.h"

namespace {

constexpr uint16_t HIDDEN_CURSOR = 0x2607;
constexpr TerminalSize FULL{25, 80};

struct Screen {
    uint8_t cells[VIDEO_BYTES] = {};

    Screen(uint8_t ch = ' ', uint8_t attr = 0x07) {
        for (int i = 0; i < VIDEO_BYTES; i += 2) {
            cells[i] = ch;
            cells[i + 1] = attr;
        }
    }
    void put(int row, int col, uint8_t ch, uint8_t attr) {
        cells[(row * 80 + col) * 2] = ch;
        cells[(row * 80 + col) * 2 + 1] = attr;
    }
    uint8_t ch(int row, int col) const { return cells[(row * 80 + col) * 2]; }
};

// Sends a frame to the model and checks that only the writer's own
// sequences reached it.
std::string show(ScreenWriter& writer, ModelTerminal& term, const Screen& screen,
                 CursorView cursor = {0, 0, HIDDEN_CURSOR}, TerminalSize size = FULL) {
    std::string bytes = writer.frame(screen.cells, cursor, size);
    term.apply(bytes);
    EXPECT_TRUE(term.errors().empty()) << term.errors().front();
    return bytes;
}

// Every cell, characters and attributes, as a fresh writer paints the
// screen on a fresh terminal.
void expectSameAsARepaint(const ModelTerminal& term, const Screen& screen,
                          const TerminalTraits& traits = TerminalTraits(),
                          const LocaleCharset& charset = LocaleCharset(),
                          ModelEncoding encoding = ModelEncoding::UTF8) {
    ScreenWriter fresh(traits, charset);
    ModelTerminal repainted(25, 80, encoding);
    repainted.apply(traits.line_drawing.enable);
    repainted.apply(fresh.frame(screen.cells, {0, 0, HIDDEN_CURSOR}, FULL));
    for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
            const ModelCell &a = term.at(row, col), &b = repainted.at(row, col);
            ASSERT_TRUE(a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink &&
                        a.bold == b.bold && a.reverse == b.reverse && a.underline == b.underline)
                << "row " << row << " col " << col;
        }
    }
}

void expectShows(const ModelTerminal& term, const Screen& screen, int rows = 25) {
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 80; ++col)
            ASSERT_EQ(term.at(row, col).ch, cp437Glyph(screen.ch(row, col)))
                << "row " << row << " col " << col;
}

// The writer's moves alone, without the terminal's saved cursor.
TerminalTraits withoutSavedCursor() {
    TerminalTraits traits;
    traits.save_cursor = false;
    return traits;
}

TEST(ScreenWriter, EveryCellCodeShowsAsAPrintableGlyph) {
    // All 256 codes with all 256 attributes, among them a file's worth of
    // escape sequences, C1 controls and DEL.
    Screen screen;
    for (int i = 0; i < 2000; ++i) screen.put(i / 80, i % 80, uint8_t(i), uint8_t(i * 7 / 3));
    ScreenWriter writer;
    ModelTerminal term(25, 80);
    show(writer, term, screen);
    expectShows(term, screen);

    std::set<char32_t> glyphs;
    for (int code = 0; code < 256; ++code) glyphs.insert(term.at(code / 80, code % 80).ch);
    EXPECT_EQ(glyphs.size(), 255u) << "only 00h and 20h share a glyph, the blank";

    struct Known {
        uint8_t code;
        char32_t glyph;
    };
    const Known known[] = {{0x00, U' '},  {0x01, U'☺'},  {0x07, U'•'},      {0x0D, U'♪'},
                           {0x1B, U'←'},  {0x41, U'A'},  {0x7F, U'⌂'},      {0x80, U'Ç'},
                           {0x9B, U'¢'},  {0xB0, U'░'},  {0xC9, U'╔'},      {0xDB, U'█'},
                           {0xE1, U'ß'},  {0xFE, U'■'},  {0xFF, U'\u00A0'}};
    for (const Known& k : known) EXPECT_EQ(cp437Glyph(k.code), k.glyph) << int(k.code);
}

TEST(ScreenWriter, AttributesBecomeTerminalColours) {
    struct Case {
        uint8_t attr;
        int fg16, fg8;
        int bg;
        bool bold, blink;
    };
    // Blue is bit 0 of a PC colour and bit 2 of a terminal's.
    const Case cases[] = {
        {0x07, 37, 37, 40, false, false}, {0x0F, 97, 37, 40, true, false},
        {0x70, 30, 30, 47, false, false}, {0x1E, 93, 33, 44, true, false},
        {0x4F, 97, 37, 41, true, false},  {0x8C, 91, 31, 40, true, true},
        {0x07, 37, 37, 40, false, false}, {0x21, 34, 34, 42, false, false},
        {0xF0, 30, 30, 47, false, true},  {0x03, 36, 36, 40, false, false},
    };
    for (ColourDepth depth : {ColourDepth::SIXTEEN, ColourDepth::EIGHT}) {
        Screen screen;
        int col = 0;
        for (const Case& c : cases) screen.put(0, col++, 'x', c.attr);
        TerminalTraits traits;
        traits.depth = depth;
        ScreenWriter writer(traits);
        ModelTerminal term(25, 80);
        show(writer, term, screen);
        col = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "attr " << std::hex << int(c.attr));
            const ModelCell& cell = term.at(0, col++);
            bool sixteen = depth == ColourDepth::SIXTEEN;
            EXPECT_EQ(cell.fg, sixteen ? c.fg16 : c.fg8);
            EXPECT_EQ(cell.bg, c.bg);
            // Bold with bright colours too: white on light grey stands out in
            // every palette.
            EXPECT_EQ(cell.bold, c.bold);
            EXPECT_EQ(cell.blink, c.blink);
        }
    }
}

TEST(ScreenWriter, SendsOnlyWhatChanged) {
    Screen screen('.', 0x07);
    ScreenWriter writer;
    ModelTerminal term(25, 80);
    std::string first = show(writer, term, screen);
    EXPECT_GT(first.size(), 2000u);
    EXPECT_EQ(writer.frame(screen.cells, {0, 0, HIDDEN_CURSOR}, FULL), "");

    // The editor's cursor moving one byte: two cells change colour in each pane.
    screen.put(5, 10, '.', 0x70);
    screen.put(5, 60, '.', 0x70);
    screen.put(5, 13, '.', 0x07);
    screen.put(5, 61, '.', 0x07);
    std::string step = show(writer, term, screen);
    EXPECT_LT(step.size(), 80u);
    EXPECT_EQ(term.at(5, 10).bg, 47);
    EXPECT_EQ(term.at(5, 13).bg, 40);
}

// Between two changed cells the writer steps over the unchanged ones, or
// writes them again where that is shorter; and it sends the cells one colour
// at a time where alternating colours along a row would cost more.
TEST(ScreenWriter, TakesTheShorterWayBetweenChangedCells) {
    struct Change {
        int col;
        uint8_t ch, attr;
    };
    struct Case {
        const char* what;
        std::vector<Change> changes;  // on row 5
        std::string expected;
    };
    // Each frame starts from the terminal's own colours and ends with them.
    const Case cases[] = {
        {"one unchanged cell between: written again", {{10, 'A', 0x07}, {12, 'B', 0x07}},
         "\x1b[6;11H\x1b[37;40mA.B\x1b[m"},
        {"five unchanged cells between: stepped over", {{10, 'A', 0x07}, {16, 'B', 0x07}},
         "\x1b[6;11H\x1b[37;40mA\x1b[5CB\x1b[m"},
        {"one step: the sequence's default", {{10, 'A', 0x70}, {12, 'B', 0x70}},
         "\x1b[6;11H\x1b[30;47mA\x1b[CB\x1b[m"},
        {"colours alternating: one colour at a time, the nearest cell next",
         {{10, 'A', 0x70}, {20, 'B', 0x07}, {30, 'C', 0x70}, {40, 'D', 0x07}},
         "\x1b[6;11H\x1b[30;47mA\x1b[19CC\x1b[9C\x1b[37;40mD\x1b[21DB\x1b[m"},
    };
    for (const Case& c : cases) {
        Screen screen('.', 0x07);
        ScreenWriter writer(withoutSavedCursor());
        ModelTerminal term(25, 80);
        show(writer, term, screen);
        for (const Change& change : c.changes) screen.put(5, change.col, change.ch, change.attr);
        EXPECT_EQ(show(writer, term, screen), c.expected) << c.what;
        expectShows(term, screen);
    }
}

// From where the last frame left the pen (just after row 5, column 40) to
// the next changed cell: by the shortest of its absolute position, steps up
// or down and along the row, backspaces, a carriage return or a line feed.
TEST(ScreenWriter, MovesFromWhereThePenStandsWhereThatIsShorter) {
    struct Case {
        const char* what;
        int row, col;
        std::string move;
    };
    const Case cases[] = {
        {"one back: a backspace", 5, 40, "\b"},
        {"three back: backspaces", 5, 38, "\b\b\b"},
        {"further back", 5, 30, "\x1b[11D"},
        {"the row's first column: a carriage return", 5, 0, "\r"},
        {"one down: a line feed", 6, 41, "\n"},
        {"two down", 7, 41, "\x1b[2B"},
        {"one up and one back", 4, 40, "\x1b[A\b"},
        {"far down", 20, 41, "\x1b[15B"},
        {"far down and along: the absolute position is shorter", 20, 10, "\x1b[21;11H"},
    };
    for (const Case& c : cases) {
        Screen screen('.', 0x07);
        ScreenWriter writer(withoutSavedCursor());
        ModelTerminal term(25, 80);
        show(writer, term, screen);
        screen.put(5, 40, 'A', 0x07);
        show(writer, term, screen);
        screen.put(c.row, c.col, 'B', 0x07);
        EXPECT_EQ(show(writer, term, screen), c.move + "\x1b[37;40mB\x1b[m") << c.what;
        expectShows(term, screen);
    }
}

// Whatever ends the program between two frames, even SIGKILL, the shell
// then writes in the terminal's own colours: every frame ends with them.
TEST(ScreenWriter, EveryFrameLeavesTheTerminalsOwnColours) {
    ScreenWriter writer;
    ModelTerminal term(25, 80);
    auto expectPlainPen = [&term](const char* what) {
        const ModelCell& pen = term.pen();
        EXPECT_EQ(pen.fg, 39) << what;
        EXPECT_EQ(pen.bg, 49) << what;
        EXPECT_FALSE(pen.bold || pen.blink || pen.underline || pen.reverse) << what;
    };
    Screen screen('.', 0x1F);
    show(writer, term, screen);
    expectPlainPen("the first frame");
    screen.put(3, 4, 'x', 0xCE);
    show(writer, term, screen, {3, 4, 0x0607});
    expectPlainPen("a changed cell");
    show(writer, term, screen, {3, 5, 0x0607});
    expectPlainPen("only the cursor moved");
    EXPECT_EQ(writer.frame(screen.cells, {3, 5, 0x0607}, FULL), "") << "nothing changed, nothing sent";
    show(writer, term, screen, {3, 5, 0x0607}, {10, 40});
    expectPlainPen("the notice of a small terminal");
}

// vt100 as its terminfo entry has it: no colours, no cursor modes; an
// eight-bit locale with the VT100 line-drawing set in G1.
TerminalTraits monochromeTraits() {
    TerminalTraits traits;
    traits.depth = ColourDepth::MONO;
    traits.cursor_visibility = traits.cursor_shape = false;
    traits.line_drawing = {"\x0e", "\x0f", "\x1b(B\x1b)0", "jjkkllmmnnqqttuuvvwwxx``aa"};
    return traits;
}

LocaleCharset asciiCharset() {
    LocaleCharset ascii;
    ascii.utf8 = false;
    for (int code = 0x20; code < 0x7F; ++code) ascii.bytes[code] = uint8_t(code);
    return ascii;
}

TEST(ScreenWriter, ChangedFramesLeaveTheSamePictureAsARepaint) {
    // Many frames of scattered changes, across row ends and colours,
    // against one fresh full repaint of the final screen: in colour and
    // UTF-8, and without colours with the line-drawing set switched in and out.
    struct Setup {
        const char* what;
        TerminalTraits traits;
        LocaleCharset charset;
        ModelEncoding encoding;
    };
    const Setup setups[] = {
        {"colour, UTF-8", TerminalTraits(), LocaleCharset(), ModelEncoding::UTF8},
        {"monochrome, ASCII", monochromeTraits(), asciiCharset(), ModelEncoding::LATIN1},
    };
    for (const Setup& setup : setups) {
        SCOPED_TRACE(setup.what);
        Screen screen;
        ScreenWriter writer(setup.traits, setup.charset);
        ModelTerminal term(25, 80, setup.encoding);
        term.apply(setup.traits.line_drawing.enable);
        uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 8; };
        for (int frame = 0; frame < 40; ++frame) {
            for (int n = next() % 60; n > 0; --n) {
                int at = int(next() % 2000);
                screen.put(at / 80, at % 80, uint8_t(next()), uint8_t(next()));
            }
            if (frame == 20) writer.forget();
            show(writer, term, screen, {int(next() % 25), int(next() % 80), 0x0607});
        }
        expectSameAsARepaint(term, screen, setup.traits, setup.charset, setup.encoding);
    }
}

// The editor's cursor stepping along a row of bytes, highlighted in both
// panes, while a status field of digits changes with every step (and a
// line-drawing character beside it): the writer saves the field's place
// once and comes back to it by ESC 8, for fewer bytes than moving there,
// and the same picture; in colour, and without colours in an eight-bit
// locale, where the line-drawing set is switched in and out.
TEST(ScreenWriter, ComesBackToAFieldThatChangesWithEveryStep) {
    auto step = [](Screen& screen, int byte) {
        for (int b = 0; b < 16; ++b) {
            const uint8_t attr = b == byte ? 0x70 : 0x07;
            screen.put(3, 4 + b * 3, 'A' + b, attr);
            screen.put(3, 4 + b * 3 + 1, 'a' + b, attr);
            screen.put(3, 60 + b, '0' + b, attr);
        }
        const std::string field = std::to_string(byte * 7919) + " [x" + std::to_string(byte) + "]";
        for (size_t i = 0; i < 12; ++i)
            screen.put(21, 11 + int(i), i < field.size() ? field[i] : ' ', 0x07);
        screen.put(21, 24, byte % 2 ? 0xC4 : 0xB3, 0x07);
    };
    struct Run {
        size_t bytes = 0, saves = 0, restores = 0;
    };
    auto run = [&step](const TerminalTraits& traits, bool colour) {
        const LocaleCharset charset = colour ? LocaleCharset() : asciiCharset();
        const ModelEncoding encoding = colour ? ModelEncoding::UTF8 : ModelEncoding::LATIN1;
        Screen screen('.', 0x07);
        ScreenWriter writer(traits, charset);
        ModelTerminal term(25, 80, encoding);
        term.apply(traits.line_drawing.enable);
        step(screen, 0);
        show(writer, term, screen);
        Run r;
        for (int byte = 1; byte < 16; ++byte) {
            step(screen, byte);
            const std::string bytes = show(writer, term, screen);
            r.bytes += bytes.size();
            for (size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
                if (bytes.compare(at, 2, "\x1b" "7") == 0) ++r.saves;
                if (bytes.compare(at, 2, "\x1b" "8") == 0) ++r.restores;
            }
            expectSameAsARepaint(term, screen, traits, charset, encoding);
        }
        return r;
    };
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour, UTF-8" : "monochrome, ASCII");
        TerminalTraits traits = colour ? TerminalTraits() : monochromeTraits();
        const Run saved = run(traits, colour);
        traits.save_cursor = false;
        const Run moved = run(traits, colour);
        EXPECT_LE(saved.saves, 2u) << "the field's place is saved once, not at every step";
        EXPECT_GE(saved.restores, 10u) << "and come back to at nearly every step";
        EXPECT_EQ(moved.saves + moved.restores, 0u) << "only where the terminal saves its cursor";
        EXPECT_LT(saved.bytes * 20, moved.bytes * 19) << "at least a twentieth fewer bytes";
    }
}

// Without colours the attributes show as a monochrome adapter shows them,
// so the editor's cursor byte, the title row and the highlighted letters
// stay visible; no colour is ever sent.
TEST(ScreenWriter, WithoutColoursAttributesAreReverseBoldAndUnderline) {
    struct Case {
        uint8_t attr;
        bool bold, underline, reverse, blink, hidden;
    };
    const Case cases[] = {
        {0x07, false, false, false, false, false},  // Text Normal, the cursor byte
        {0x0F, true, false, false, false, false},   // Text HiLight
        {0x70, false, false, true, false, false},   // Text Edit, the title row
        {0x01, false, true, false, false, false},
        {0x09, true, true, false, false, false},
        {0x87, false, false, false, true, false},
        {0x1F, true, false, false, false, false},   // another colour: plain
        {0x00, false, false, false, false, true},   // black on black: nothing shows
        {0x08, true, false, false, false, true},
    };
    Screen screen;
    int col = 0;
    for (const Case& c : cases) screen.put(0, col++, 'x', c.attr);
    ScreenWriter writer(monochromeTraits(), asciiCharset());
    ModelTerminal term(25, 80, ModelEncoding::LATIN1);
    show(writer, term, screen);
    col = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attr " << std::hex << int(c.attr));
        const ModelCell& cell = term.at(0, col++);
        EXPECT_EQ(cell.fg, 39);
        EXPECT_EQ(cell.bg, 49);
        EXPECT_EQ(cell.bold, c.bold);
        EXPECT_EQ(cell.underline, c.underline);
        EXPECT_EQ(cell.reverse, c.reverse);
        EXPECT_EQ(cell.blink, c.blink);
        EXPECT_EQ(cell.ch, c.hidden ? U' ' : U'x');
    }
}

TEST(ScreenWriter, FitsTheScreenToTheTerminalSize) {
    Screen screen;
    for (int row = 0; row < 25; ++row) screen.put(row, 79, uint8_t('A' + row), 0x07);

    // Larger: the screen at the top left, the rest blank.
    ScreenWriter writer;
    ModelTerminal big(40, 120);
    show(writer, big, screen, {0, 0, HIDDEN_CURSOR}, {40, 120});
    expectShows(big, screen);
    EXPECT_EQ(big.at(25, 0).ch, U' ');

    // One row short: everything but the bottom row (the title line).
    ModelTerminal short_term(24, 80);
    show(writer, short_term, screen, {0, 0, HIDDEN_CURSOR}, {24, 80});
    expectShows(short_term, screen, 24);
    EXPECT_EQ(short_term.at(23, 79).ch, U'X');

    // Smaller still: a notice until the terminal is large enough again.
    ModelTerminal small(20, 60);
    show(writer, small, screen, {0, 0, HIDDEN_CURSOR}, {20, 60});
    // It names the real minimum: one row short still works.
    EXPECT_NE((small.rowText(0) + small.rowText(1)).find("too small: please make it at least 80 x 24."),
              std::string::npos);
    EXPECT_EQ(writer.frame(screen.cells, {0, 0, HIDDEN_CURSOR}, {20, 60}), "");
    ModelTerminal full(25, 80);
    show(writer, full, screen);
    expectShows(full, screen);
}

TEST(ScreenWriter, CursorShapeAndPlace) {
    struct Case {
        const char* what;
        CursorView cursor;
        TerminalSize size;
        bool visible;
        int style;  // DECSCUSR: 1 block, 3 underline
    };
    const Case cases[] = {
        {"hidden", {3, 4, 0x2607}, FULL, false, 0},
        {"normal underline", {3, 4, 0x0607}, FULL, true, 3},
        {"insert block", {3, 4, 0x0007}, FULL, true, 1},
        {"on the title row of a short terminal", {24, 4, 0x0607}, {24, 80}, false, 0},
        {"on the title row of a full terminal", {24, 4, 0x0607}, FULL, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        ScreenWriter writer;
        ModelTerminal term(c.size.rows, c.size.cols);
        show(writer, term, screen, c.cursor, c.size);
        EXPECT_EQ(term.cursorVisible(), c.visible);
        if (!c.visible) continue;
        EXPECT_EQ(term.cursorStyle(), c.style);
        EXPECT_EQ(term.cursorRow(), c.cursor.row);
        EXPECT_EQ(term.cursorCol(), c.cursor.col);
    }
}

// A console whose font has 512 glyphs shows no bright colours: bright text
// is underlined too (the console draws it in its underline colour), and
// nothing else is.
TEST(ScreenWriter, WithoutBrightColoursBrightTextIsUnderlined) {
    TerminalTraits traits;
    traits.depth = ColourDepth::EIGHT;
    traits.intensity_by_underline = true;
    ScreenWriter writer(traits);
    ModelTerminal term(25, 80);
    Screen screen('.', 0x07);
    screen.put(0, 0, 'H', 0x0F);
    screen.put(0, 1, 'i', 0x7F);
    show(writer, term, screen);
    EXPECT_TRUE(term.at(0, 0).underline);
    EXPECT_TRUE(term.at(0, 1).underline);
    EXPECT_FALSE(term.at(0, 2).underline);
    EXPECT_EQ(term.at(0, 1).bg, 47);
}

// The Linux console has no DECSCUSR, but its entry's very visible cursor
// is a block: the insert-mode cursor is that, the normal one its cnorm.
TEST(ScreenWriter, TheConsolesInsertCursorIsItsVeryVisibleOne) {
    std::optional<TerminalCapabilities> caps = readTerminfo("linux");
    ASSERT_TRUE(caps.has_value());
    TerminalTraits console = traitsFor(&*caps, "linux", nullptr);
    ASSERT_FALSE(console.cursor_shape);
    EXPECT_EQ(console.block_cursor, caps->cursor_very_visible);
    ScreenWriter writer(console);
    Screen screen;
    const std::string underline = writer.frame(screen.cells, {3, 4, 0x0607}, FULL);
    const std::string block = writer.frame(screen.cells, {3, 4, 0x0007}, FULL);
    const std::string again = writer.frame(screen.cells, {3, 5, 0x0007}, FULL);
    const std::string back = writer.frame(screen.cells, {3, 5, 0x0607}, FULL);
    EXPECT_NE(underline.find(caps->cursor_normal), std::string::npos);
    EXPECT_NE(block.find(caps->cursor_very_visible), std::string::npos) << block;
    EXPECT_EQ(again.find(caps->cursor_very_visible), std::string::npos) << "sent once";
    EXPECT_NE(back.find(caps->cursor_normal), std::string::npos) << back;
    EXPECT_NE(leaveFullScreenSequence(console).find(caps->cursor_normal), std::string::npos);
    // Elsewhere the very visible cursor is not a block (xterm's blinks).
    std::optional<TerminalCapabilities> screen_caps = readTerminfo("screen");
    ASSERT_TRUE(screen_caps.has_value());
    EXPECT_EQ(traitsFor(&*screen_caps, "screen", nullptr).block_cursor, "");
}

TEST(ScreenWriter, RepaintsEverythingAfterForgetting) {
    Screen screen('#', 0x1F);
    ScreenWriter writer;
    ModelTerminal term(25, 80);
    show(writer, term, screen);
    ModelTerminal wiped(25, 80);  // what the terminal shows after a resume
    writer.forget();
    show(writer, wiped, screen);
    expectShows(wiped, screen);
}

}  // namespace
