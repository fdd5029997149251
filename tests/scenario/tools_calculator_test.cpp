// The calculator as a user sees it: the drawn window, the display line after
// typed and clicked keys, the base marks, the keys that only beep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/key_codes.h"
#include "platform/us_keyboard.h"
#include "tools/calculator.h"
#include "tui/tui_state.h"

namespace {

constexpr int WIN_LEFT = 21;
constexpr int DISPLAY_ROW = 2;
constexpr int DISPLAY_COL = WIN_LEFT + 2;
constexpr int DISPLAY_WIDTH = 33;
constexpr Attr BOX_ATTR = 0x70;    // the default Box colour
constexpr Attr ENTRY_ATTR = 0x07;  // the default Box Entry colour

// Keys in a short notation: characters as typed on a US keyboard, and
// {H} {D} {O} {B} for Alt-H/D/O/B, {Esc}, {BS}, {Left}, {Enter}, {F1}, {Up}.
std::vector<KeyCode> keysOf(const std::string& text) {
    struct Named {
        const char* name;
        KeyCode key;
    };
    const Named named[] = {{"{H}", KEY_ALT_H},      {"{D}", KEY_ALT_D},      {"{O}", KEY_ALT_O},
                           {"{B}", KEY_ALT_B},      {"{Esc}", KEY_ESC},      {"{BS}", KEY_BACKSPACE},
                           {"{Left}", KEY_LEFT},    {"{Enter}", KEY_ENTER},  {"{F1}", keyF(1)},
                           {"{Up}", KEY_UP}};
    std::vector<KeyCode> keys;
    for (size_t i = 0; i < text.size();) {
        bool found = false;
        for (const Named& n : named) {
            if (text.compare(i, std::char_traits<char>::length(n.name), n.name) == 0) {
                keys.push_back(n.key);
                i += std::char_traits<char>::length(n.name);
                found = true;
                break;
            }
        }
        if (!found) keys.push_back(keyForChar(static_cast<uint8_t>(text[i++])));
    }
    return keys;
}

void openCalculator() {
    colours = DEFAULT_COLOURS;
    calculator();
}

// The display line without its leading blanks.
std::string shown(const Screen& s) {
    std::string field = s.text(DISPLAY_ROW, DISPLAY_COL, DISPLAY_WIDTH);
    return field.substr(field.find_first_not_of(' '));
}

// The base whose name is marked in the Box Entry colour, by its name.
std::string markedBase(const Screen& s) {
    std::string marked;
    for (int row : {5, 7, 9, 11})
        if (s.attr(row, WIN_LEFT + 30) == ENTRY_ATTR) marked += s.text(row, WIN_LEFT + 30, 3);
    return marked;
}

struct Typed {
    const char* keys;
    const char* display;
    uint32_t beeps;
};

TEST(Calculator, TypedKeysShowTheirResult) {
    const Typed cases[] = {
        {"5+3=", "8", 0},
        {"5+3=2=", "2", 0},  // = takes the second operand
        {"5+3*2=", "10", 0},  // no precedence: 16
        {"+5=", "5", 0},
        {"7/0=", "FFFFFFFF", 0},
        {"7%0{Enter}", "FFFFFFFF", 0},
        {"0-1=", "FFFFFFFF", 0},
        {"{D}7/0=", "4294967295", 0},
        {"FFFFFFFF", "FFFFFFFF", 0},
        {"FFFFFFFFF", "FFFFFFFF", 1},  // a ninth digit is refused
        {"FFFFFFFF+1=", "0", 0},
        {"ffa+1", "1", 0},  // lower case taken as upper
        {"{D}1<31={H}", "80000000", 0},
        {"{D}1<32=", "0", 0},
        {"{D}1<65536=", "1", 0},
        {"{D}4294967295", "4294967295", 0},
        {"{D}4294967296", "429496729", 1},  // the 6 would overflow
        {"{O}9", "0", 1},
        {"{B}12", "1", 1},
        {"{D}A", "0", 1},
        {"FF{D}", "255", 0},
        {"FF{O}", "377", 0},
        {"FF{B}", "11111111", 0},
        {"{D}1234{BS}", "123", 0},
        {"{D}1234{Left}{Left}", "12", 0},
        {"{BS}", "0", 0},
        {"12{Esc}3", "3", 0},
        {"5+{Esc}3=", "3", 0},  // the cleared 0 is the first operand
        {"5+{BS}3=", "3", 0},
        {"5+-3=", "2", 0},  // the second operator replaces the first
        {"{B}11=", "11", 0},
        {"6*7{D}=", "42", 0},  // the base changes nothing in the pending sum
        {"5{F1}{Up}", "5", 2},
        {"5g", "5", 1},
    };
    for (const Typed& c : cases) {
        Scenario s;
        for (KeyCode k : keysOf(c.keys)) s.key(k);
        s.snap("shown").type("x");
        RunResult r = s.run(openCalculator);
        EXPECT_EQ(r.end, RunResult::End::RETURNED) << c.keys;
        EXPECT_EQ(shown(r.snap("shown")), c.display) << c.keys;
        EXPECT_EQ(r.beeps, c.beeps) << c.keys;
    }
}

// Keys by their full KeyCode: the numeric keypad's operators carry the same
// characters; Enter is only 1C0Dh; other Alt keys, function and arrow keys
// beep and change nothing.
TEST(Calculator, KeysByTheirCodes) {
    struct Coded {
        std::vector<KeyCode> keys;
        const char* display;
        uint32_t beeps;
    } cases[] = {
        {{keyForChar('6'), 0x372A, keyForChar('7'), KEY_ENTER}, "2A", 0},  // grey *
        {{keyForChar('9'), 0x4A2D, keyForChar('2'), 0x4E2B, keyForChar('1'), KEY_ENTER}, "8", 0},
        {{keyForChar('8'), 0xE02F, keyForChar('2'), KEY_ENTER}, "4", 0},  // grey /
        {{keyForChar('5'), 0x4E2B, keyForChar('3'), 0xE00D}, "3", 1},    // grey Enter: not =
        {{keyForChar('5'), KEY_ALT_Q, KEY_RIGHT, KEY_DOWN, keyF(10)}, "5", 4},
        {{keyForChar('1'), keyForChar('2'), 0x0008}, "1", 0},  // Backspace without its scan code
    };
    for (const Coded& c : cases) {
        Scenario s;
        for (KeyCode k : c.keys) s.key(k);
        s.snap("shown").key(KEY_ALT_X);
        RunResult r = s.run(openCalculator);
        EXPECT_EQ(r.end, RunResult::End::RETURNED) << c.display;
        EXPECT_EQ(shown(r.snap("shown")), c.display);
        EXPECT_EQ(r.beeps, c.beeps) << c.display;
    }
}

// A refused key beeps even when the Quiet option is set.
TEST(Calculator, RefusedKeysBeepAlsoWhenQuiet) {
    Scenario s;
    s.type("{G").key(keyF(2)).type("x");
    RunResult r = s.run([] {
        options |= OPT_QUIET;
        openCalculator();
    });
    EXPECT_EQ(r.beeps, 3u);
}

TEST(Calculator, XAltXAndCapitalXClose) {
    for (KeyCode close : {KeyCode{0x2D78}, KEY_ALT_X, KeyCode{0x2D58}}) {
        Scenario s;
        s.key(close);
        RunResult r = s.run([] {
            openCalculator();
            probe("closed");
        });
        EXPECT_EQ(r.probe, "closed") << close;
    }
}

// Cells of the window, from column 1 to 35, written with the box drawing
// characters they show.
const char* const LAYOUT[] = {
    "┌─────────────────────────────────┐",
    "│                                0│",
    "└─────────────────────────────────┘",
    "┌─┐┌─┐┌─┐  ┌─┐┌─┐  ┌──────────────┐",
    "│D││E││F│  │+││-│  │ Alt-H   HEX  │",
    "└─┘└─┘└─┘  └─┘└─┘  ├──────────────┤",
    "┌─┐┌─┐┌─┐  ┌─┐┌─┐  │ Alt-D   DEC  │",
    "│A││B││C│  │*││/│  ├──────────────┤",
    "└─┘└─┘└─┘  └─┘└─┘  │ Alt-O   OCT  │",
    "┌─┐┌─┐┌─┐  ┌─┐┌─┐  ├──────────────┤",
    "│7││8││9│  │&││|│  │ Alt-B   BIN  │",
    "└─┘└─┘└─┘  └─┘└─┘  └──────────────┘",
    "┌─┐┌─┐┌─┐  ┌─┐┌─┐  ┌──────────────┐",
    "│4││5││6│  │<││>│  │   Exit (X)   │",
    "└─┘└─┘└─┘  └─┘└─┘  └──────────────┘",
    "┌─┐┌─┐┌─┐  ┌─┐┌─┐  ┌──────────────┐",
    "│1││2││3│  │^││%│  │  Back Space  │",
    "└─┘└─┘└─┘  └─┘└─┘  └──────────────┘",
    "┌───────┐  ┌──────────────────────┐",
    "│   0   │  │   Equals (= or ◄┘)   │",
    "└───────┘  └──────────────────────┘",
};

// The code page 437 bytes of a layout line.
std::string cp437(const std::string& utf8) {
    struct Glyph {
        const char* utf8;
        char code;
    };
    const Glyph glyphs[] = {{"┌", '\xDA'}, {"─", '\xC4'}, {"┐", '\xBF'}, {"│", '\xB3'},
                            {"└", '\xC0'}, {"┘", '\xD9'}, {"├", '\xC3'}, {"┤", '\xB4'},
                            {"◄", '\x11'}};
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        bool found = false;
        for (const Glyph& g : glyphs) {
            const size_t n = std::char_traits<char>::length(g.utf8);
            if (utf8.compare(i, n, g.utf8) == 0) {
                out += g.code;
                i += n;
                found = true;
                break;
            }
        }
        if (!found) out += utf8[i++];
    }
    return out;
}

TEST(Calculator, OpensAtZeroInHexWithTheKeypadDrawn) {
    Scenario s;
    s.snap("open").type("x");
    RunResult r = s.run(openCalculator);
    const Screen& open = r.snap("open");
    EXPECT_NE(open.text(0, 21, 37).find("[ Calculator ]"), std::string::npos);
    EXPECT_TRUE(showsPicture(open, 0, 21, {
        "╔═══════════[ Calculator ]══════════╗",
        "║┌─────────────────────────────────┐║",
        "║│                                0│║",
        "║└─────────────────────────────────┘║",
        "║┌─┐┌─┐┌─┐  ┌─┐┌─┐  ┌──────────────┐║",
        "║│D││E││F│  │+││-│  │ Alt-H   HEX  │║",
        "║└─┘└─┘└─┘  └─┘└─┘  ├──────────────┤║",
        "║┌─┐┌─┐┌─┐  ┌─┐┌─┐  │ Alt-D   DEC  │║",
        "║│A││B││C│  │*││/│  ├──────────────┤║",
        "║└─┘└─┘└─┘  └─┘└─┘  │ Alt-O   OCT  │║",
        "║┌─┐┌─┐┌─┐  ┌─┐┌─┐  ├──────────────┤║",
        "║│7││8││9│  │&││|│  │ Alt-B   BIN  │║",
        "║└─┘└─┘└─┘  └─┘└─┘  └──────────────┘║",
        "║┌─┐┌─┐┌─┐  ┌─┐┌─┐  ┌──────────────┐║",
        "║│4││5││6│  │<││>│  │   Exit (X)   │║",
        "║└─┘└─┘└─┘  └─┘└─┘  └──────────────┘║",
        "║┌─┐┌─┐┌─┐  ┌─┐┌─┐  ┌──────────────┐║",
        "║│1││2││3│  │^││%│  │  Back Space  │║",
        "║└─┘└─┘└─┘  └─┘└─┘  └──────────────┘║",
        "║┌───────┐  ┌──────────────────────┐║",
        "║│   0   │  │   Equals (= or ◄┘)   │║",
        "║└───────┘  └──────────────────────┘║",
        "╚═══════════════════════════════════╝",
    }));
    for (int row = 1; row <= 21; ++row) {
        EXPECT_EQ(open.text(row, WIN_LEFT + 1, 35), cp437(LAYOUT[row - 1])) << "row " << row;
        for (int col = WIN_LEFT + 1; col <= WIN_LEFT + 35; ++col) {
            bool entry = (row == DISPLAY_ROW && col >= DISPLAY_COL && col < DISPLAY_COL + DISPLAY_WIDTH) ||
                         (row == 5 && col >= WIN_LEFT + 30 && col <= WIN_LEFT + 32);
            EXPECT_EQ(open.attr(row, col), entry ? ENTRY_ATTR : BOX_ATTR) << row << "," << col;
        }
    }
}

TEST(Calculator, TheBaseMarkFollowsTheBaseAndThirtyTwoBinaryDigitsFit) {
    Scenario s;
    s.type("FFFFFFFF").key(KEY_ALT_B).snap("bin").key(KEY_ALT_O).snap("oct");
    s.key(KEY_ALT_D).snap("dec").key(KEY_ALT_H).snap("hex").type("x");
    RunResult r = s.run(openCalculator);
    EXPECT_EQ(markedBase(r.snap("bin")), "BIN");
    EXPECT_EQ(r.snap("bin").text(DISPLAY_ROW, DISPLAY_COL, DISPLAY_WIDTH), " " + std::string(32, '1'));
    EXPECT_EQ(markedBase(r.snap("oct")), "OCT");
    EXPECT_EQ(shown(r.snap("oct")), "37777777777");
    EXPECT_EQ(markedBase(r.snap("dec")), "DEC");
    EXPECT_EQ(shown(r.snap("dec")), "4294967295");
    EXPECT_EQ(markedBase(r.snap("hex")), "HEX");
    EXPECT_EQ(r.snap("hex").text(DISPLAY_ROW, DISPLAY_COL, DISPLAY_WIDTH),
              std::string(25, ' ') + "FFFFFFFF");
}

TEST(Calculator, EveryOpeningStartsAfreshAndTheScreenComesBack) {
    Scenario s;
    s.keys({KEY_ALT_D}).type("5+x").snap("again").type("3=").snap("sum").type("x");
    RunResult r = s.run([] {
        colours = DEFAULT_COLOURS;
        putCell(10, 30, 'Q', 0x1E);
        calculator();
        calculator();
    });
    EXPECT_EQ(markedBase(r.snap("again")), "HEX");
    EXPECT_EQ(shown(r.snap("again")), "0");
    EXPECT_EQ(shown(r.snap("sum")), "3");
    EXPECT_EQ(r.screen.ch(10, 30), 'Q');
    EXPECT_EQ(r.screen.attr(10, 30), 0x1E);
    EXPECT_EQ(r.screen.ch(0, 21), 0);
}

// ---- The mouse ----------------------------------------------------------------

constexpr uint32_t CLICK_GAP = 25;  // longer than the 20 hundredths between clicks

void calculatorWithMouse() {
    tui_state.mouse = 2;
    openCalculator();
    probe("closed");
}

TEST(CalculatorMouse, ClicksOnKeyLabelsActAsTheKeys) {
    Scenario s;
    // Window-relative cells plus the window's left column; the top is row 0.
    auto click = [&](int row, int col) -> Scenario& { return s.click(row, WIN_LEFT + col).wait(CLICK_GAP); };
    click(5, 2);    // D
    click(8, 13);   // *
    click(17, 5);   // 2
    click(20, 34).snap("equals");  // the far end of the Equals box: 1A
    click(7, 21).snap("decimal");  // DEC: 26
    click(17, 34).snap("back space");  // 2
    click(11, 16);  // |
    click(20, 2).snap("or zero");  // 0 at the left end of its box
    click(17, 5);   // 2
    click(20, 8);   // 0 at the right end: 20
    click(20, 13).snap("or");  // = : 2 | 20 = 22
    // Frames, gaps between boxes and the panel's borders do nothing.
    click(4, 2);
    click(6, 2);
    click(5, 3);
    click(5, 10);
    click(20, 1);
    click(20, 9);
    click(20, 12);
    click(20, 35);
    click(6, 25);
    click(14, 20).snap("misses");
    click(9, 30).snap("octal");
    click(11, 34).snap("binary");
    click(14, 21);  // Exit
    RunResult r = s.run(calculatorWithMouse);
    EXPECT_EQ(shown(r.snap("equals")), "1A");
    EXPECT_EQ(shown(r.snap("decimal")), "26");
    EXPECT_EQ(markedBase(r.snap("decimal")), "DEC");
    EXPECT_EQ(shown(r.snap("back space")), "2");
    EXPECT_EQ(shown(r.snap("or zero")), "0");
    EXPECT_EQ(shown(r.snap("or")), "22");
    EXPECT_EQ(r.snap("misses").video, r.snap("or").video);
    EXPECT_EQ(shown(r.snap("octal")), "26");
    EXPECT_EQ(markedBase(r.snap("binary")), "BIN");
    EXPECT_EQ(shown(r.snap("binary")), "10110");
    EXPECT_EQ(r.probe, "closed");
    EXPECT_EQ(r.beeps, 0u);
}

TEST(CalculatorMouse, AHeldButtonRepeatsFiveTimesASecond) {
    Scenario s;
    s.key(KEY_ALT_D).wait(10).mouse(17, WIN_LEFT + 2, 1).wait(100).mouse(17, WIN_LEFT + 2, 0);
    s.wait(10).snap("held").type("x");
    RunResult r = s.run(calculatorWithMouse);
    const std::string ones = shown(r.snap("held"));
    EXPECT_EQ(ones.find_first_not_of('1'), std::string::npos) << ones;
    EXPECT_GE(ones.size(), 5u);
    EXPECT_LE(ones.size(), 6u);
}

// The time of the next mouse read is the command loop's: a click made before
// it is read only once that time has passed, and the calculator moves it on.
TEST(CalculatorMouse, SharesTheClickTimeWithTheCommandLoop) {
    Scenario s;
    s.click(17, WIN_LEFT + 2).wait(50).snap("too early").wait(100).snap("read");
    s.type("x");
    RunResult r = s.run([] {
        tui_state.mouse = 2;
        tui_state.next_mouse_time = 100;
        openCalculator();
        probe(std::to_string(tui_state.next_mouse_time));
    });
    EXPECT_EQ(shown(r.snap("too early")), "0");
    EXPECT_EQ(shown(r.snap("read")), "1");
    EXPECT_EQ(r.probe, "121");  // read at 101, the first moment after 100
}

// Only the left button alone is a click: the right or middle button, or the
// left with another, on a key box do nothing and leave the click time alone.
TEST(CalculatorMouse, OtherButtonStatesAreIgnored) {
    Scenario s;
    for (uint16_t buttons : {2, 3, 4, 5}) s.mouse(17, WIN_LEFT + 2, buttons).wait(CLICK_GAP);
    s.mouse(17, WIN_LEFT + 2, 0).wait(CLICK_GAP).snap("after").type("x");
    RunResult r = s.run([] {
        tui_state.mouse = 3;
        tui_state.next_mouse_time = 0;
        openCalculator();
        probe(std::to_string(tui_state.next_mouse_time));
    });
    EXPECT_EQ(shown(r.snap("after")), "0");
    EXPECT_EQ(r.probe, "0");
}

TEST(CalculatorMouse, WithoutAMouseClicksAreNotRead) {
    Scenario s;
    s.click(17, WIN_LEFT + 2).wait(CLICK_GAP).snap("after").type("x");
    RunResult r = s.run(openCalculator);
    EXPECT_EQ(shown(r.snap("after")), "0");
}

}  // namespace
