// The base conversion window as a user sees it: the text, the result line
// after each value typed, the input field.
#include <gtest/gtest.h>

#include <string>

#include "harness/picture.h"
#include "harness/scenario.h"
#include "model/editor_state.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "tools/conversion.h"

namespace {

// The window's top left corner on the screen. The other positions are offsets from it that count
// the border as row 0 and column 0, so the result line is on screen row 15 and starts at column
// 15.
constexpr int WIN_TOP = 3;
constexpr int WIN_LEFT = 13;
constexpr int RESULT_ROW = WIN_TOP + 12;
constexpr int RESULT_COL = WIN_LEFT + 2;
// The labels, fields and gaps before the character take 42 cells and the character itself takes
// one, at offset 42.
constexpr int RESULT_WIDTH = 43;
constexpr int INPUT_ROW = WIN_TOP + 14;
// The 14 cells of the label "Value (0-255):" start at offset 2 and one blank follows them, which
// puts the field at offset 17.
constexpr int INPUT_COL = WIN_LEFT + 17;
constexpr int INPUT_WIDTH = 17;
constexpr Attr BOX_ATTR = 0x70;
constexpr Attr ENTRY_ATTR = 0x07;

// The default colours are loaded first because the tests compare cells with fixed attributes. The
// probe is set only after conversionWindow returns, so finding "closed" proves that the window was
// left.
void openConversion() {
    colours = DEFAULT_COLOURS;
    conversionWindow();
    probe("closed");
}

// The cells are returned raw, so a NUL in the character field stays distinct from a blank.
std::string resultLine(const Screen& s) { return s.text(RESULT_ROW, RESULT_COL, RESULT_WIDTH); }

// Cells as they look: a NUL shows as a blank.
std::string looks(std::string cells) {
    for (char& c : cells)
        if (c == '\0') c = ' ';
    return cells;
}

std::string inputField(const Screen& s) { return looks(s.text(INPUT_ROW, INPUT_COL, INPUT_WIDTH)); }

// The result line for a value, from the fields as they should read.
std::string expectedLine(const char* dec, const char* hex, const char* oct, const char* bin, char ch) {
    // The format fills 42 characters and the array leaves room for the terminating NUL. Octal and
    // binary are padded with blanks on the right, while the callers give decimal and hex with
    // their leading zeros.
    char line[RESULT_WIDTH + 1];
    std::snprintf(line, sizeof line, "d:%s  x:%s  o:%-3s  b:%-16s  c:", dec, hex, oct, bin);
    // The character is appended after formatting because value 0 has the character NUL, which
    // would end the C string and leave the line one cell short.
    return std::string(line) + ch;
}

// The opening template fills octal and binary with zeros, whereas a converted 0 shows a single 0
// in each, so the two states can be told apart.
TEST(Conversion, ShowsTheTextAndTheTemplateOnOpening) {
    Scenario s;
    s.snapAtRead("open").key(KEY_ESC);
    RunResult r = s.run(openConversion);
    const Screen& open = r.snap("open");
    const char* const lines[] = {
        "Enter the value that you want to convert with a",
        "leading d for decimal, x for hex, o for octal or b",
        "for binary. The conversions will then be shown.",
        "A single character may also be entered and the",
        "value of the character in each base will be shown.",
        "",
        "Eg: d35 or xf2 or o33 or b1001101 or $",
        "",
        "Press Esc to exit.",
        "",
        "d:000  x:00  o:000  b:0000000000000000  c: ",
        "",
        "Value (0-255):",
    };
    for (int i = 0; i < 13; ++i) {
        const std::string want = lines[i];
        // The 51 cells run from the text column to the right border, so this also checks that
        // nothing stands after each line. On the last line they take in the empty input field.
        EXPECT_EQ(looks(open.text(WIN_TOP + 2 + i, WIN_LEFT + 2, 51)), want + std::string(51 - want.size(), ' '));
    }
    EXPECT_TRUE(showsPicture(open, WIN_TOP, WIN_LEFT, {
        "╔════════════════════════════════════════════════════╗",
        "║                                                    ║",
        "║ Enter the value that you want to convert with a    ║",
        "║ leading d for decimal, x for hex, o for octal or b ║",
        "║ for binary. The conversions will then be shown.    ║",
        "║ A single character may also be entered and the     ║",
        "║ value of the character in each base will be shown. ║",
        "║                                                    ║",
        "║ Eg: d35 or xf2 or o33 or b1001101 or $             ║",
        "║                                                    ║",
        "║ Press Esc to exit.                                 ║",
        "║                                                    ║",
        "║ d:000  x:00  o:000  b:0000000000000000  c:         ║",
        "║                                                    ║",
        "║ Value (0-255):                                     ║",
        "║                                                    ║",
        "╚════════════════════════════════════════════════════╝",
    }));
    // The five value fields and the input field are in the Box Entry colour.
    const AttrLegend legend = {{'b', BOX_ATTR}, {'e', ENTRY_ATTR}};
    EXPECT_TRUE(showsColours(open, RESULT_ROW, RESULT_COL,
                             {"bbeeebbbbeebbbbeeebbbbeeeeeeeeeeeeeeeebbbbe"}, legend));
    // One cell on each side of the field is included, which pins its width to exactly 17.
    EXPECT_TRUE(showsColours(open, INPUT_ROW, INPUT_COL - 1,
                             {"b" + std::string(INPUT_WIDTH, 'e') + "b"}, legend));
    EXPECT_EQ(r.probe, "closed");
}

// Only the low 8 bits of a number are shown: d300 is 256 + 44 and gives 044, b100000000 is 256 and
// gives 000, and d-1 gives 255. Two or more characters without a known prefix letter, as in "ab",
// give 0, and so does an empty field.
TEST(Conversion, EachEnteredValueInAllBases) {
    // The input also serves as the label of its snapshot, so each case needs a different input.
    struct Case {
        const char* input;
        std::string line;
    } cases[] = {
        {"$", expectedLine("036", "24", "44", "100100", '$')},
        {"d35", expectedLine("035", "23", "43", "100011", '#')},
        {"x23", expectedLine("035", "23", "43", "100011", '#')},
        {"X23", expectedLine("035", "23", "43", "100011", '#')},
        {"o43", expectedLine("035", "23", "43", "100011", '#')},
        {"b100011", expectedLine("035", "23", "43", "100011", '#')},
        {"B100011", expectedLine("035", "23", "43", "100011", '#')},
        {"5", expectedLine("053", "35", "65", "110101", '5')},  // one character is its code
        {"x", expectedLine("120", "78", "170", "1111000", 'x')},
        {"d300", expectedLine("044", "2C", "54", "101100", ',')},
        {"d-1", expectedLine("255", "FF", "377", "11111111", '\xFF')},
        {"d 65", expectedLine("065", "41", "101", "1000001", 'A')},
        {"d+66", expectedLine("066", "42", "102", "1000010", 'B')},
        {"d1000000000065", expectedLine("065", "41", "101", "1000001", 'A')},  // low 8 bits
        {"x1FF", expectedLine("255", "FF", "377", "11111111", '\xFF')},
        {"x0x41", expectedLine("065", "41", "101", "1000001", 'A')},
        {"x-1", expectedLine("255", "FF", "377", "11111111", '\xFF')},
        {"x7FFFFF41", expectedLine("065", "41", "101", "1000001", 'A')},
        {"x123456789", expectedLine("255", "FF", "377", "11111111", '\xFF')},  // stops at 7FFFFFFFh
        {"x-123456789", expectedLine("000", "00", "0", "0", '\0')},            // stops at 80000000h
        {"b100000000", expectedLine("000", "00", "0", "0", '\0')},
        {"o777", expectedLine("255", "FF", "377", "11111111", '\xFF')},
        {"o78", expectedLine("007", "07", "7", "111", '\x07')},  // digits up to the first other
        {"d7", expectedLine("007", "07", "7", "111", '\x07')},
        {"d13", expectedLine("013", "0D", "15", "1101", '\x0D')},
        {"xZZ", expectedLine("000", "00", "0", "0", '\0')},
        {"d ", expectedLine("000", "00", "0", "0", '\0')},
        {"ab", expectedLine("000", "00", "0", "0", '\0')},
        {"d65x", expectedLine("065", "41", "101", "1000001", 'A')},
        {"", expectedLine("000", "00", "0", "0", '\0')},
    };
    // One session: every value replaces the one before it completely.
    Scenario s;
    // The carriage return is the Enter that converts the value. The next case is typed straight
    // after it, so the field must be empty again by then.
    for (const Case& c : cases) s.type(std::string(c.input) + "\r").snap(c.input);
    s.key(KEY_ESC);
    RunResult r = s.run(openConversion);
    for (const Case& c : cases) EXPECT_EQ(resultLine(r.snap(c.input)), c.line) << c.input;
    EXPECT_EQ(r.probe, "closed");
}

// Converting "A" first leaves a result that differs from what d0, d66 or an empty field would
// give, so a conversion by one of the other keys would show.
TEST(Conversion, KeysOtherThanEnterConvertNothingAndEmptyTheField) {
    Scenario s;
    s.type("A\r").type("d0").snap("typing").key(KEY_TAB).snap("tab");
    s.type("d66").key(keyF(1)).snap("f1").key(KEY_UP).key(KEY_DOWN).snap("arrows");
    s.type("d0\r").snap("zero").key(KEY_ESC);
    RunResult r = s.run(openConversion);
    const std::string a = expectedLine("065", "41", "101", "1000001", 'A');
    EXPECT_EQ(inputField(r.snap("typing")), "d0" + std::string(15, ' '));
    // At "arrows" the field was already empty, and converting it would have replaced the line for
    // "A" with zeros.
    for (const char* label : {"tab", "f1", "arrows"}) {
        EXPECT_EQ(resultLine(r.snap(label)), a) << label;
        EXPECT_EQ(inputField(r.snap(label)), std::string(17, ' ')) << label;
    }
    EXPECT_EQ(resultLine(r.snap("zero")), expectedLine("000", "00", "0", "0", '\0'));
    // Offset 42 is the character cell. It holds a NUL here and must still keep the entry colour.
    EXPECT_EQ(r.snap("zero").attr(RESULT_ROW, RESULT_COL + 42), ENTRY_ATTR);
}

TEST(Conversion, EscRestoresTheScreenAndHidesTheCursor) {
    Scenario s;
    s.type("d1\r").key(KEY_ESC);
    RunResult r = s.run([] {
        // This cell lies inside the input field, at its fourth position, so the window is certain
        // to cover it. It is written before the window opens, so that closing has something to put
        // back.
        putCell(WIN_TOP + 14, WIN_LEFT + 20, 'Q', 0x1E);
        openConversion();
    });
    EXPECT_EQ(r.screen.ch(WIN_TOP + 14, WIN_LEFT + 20), 'Q');
    EXPECT_EQ(r.screen.attr(WIN_TOP + 14, WIN_LEFT + 20), 0x1E);
    // Nothing was drawn at the corner before the window opened, so the cell must be NUL again and
    // not a piece of the frame.
    EXPECT_EQ(r.screen.ch(WIN_TOP, WIN_LEFT), 0);
    EXPECT_NE(r.cursor_shape & CURSOR_HIDDEN_BIT, 0);
    EXPECT_EQ(r.probe, "closed");
}

}  // namespace
