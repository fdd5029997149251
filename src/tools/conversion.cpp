#include "tools/conversion.h"

#include <cstring>

#include "model/editor_state.h"
#include "model/typed_number.h"
#include "tui/ascii_text.h"
#include "tui/prompt_box.h"
#include "tui/window_output.h"

namespace {

constexpr int WIN_TOP = 3;
constexpr int WIN_LEFT = 13;
constexpr int WIN_BOTTOM = 19;
constexpr int WIN_RIGHT = 66;

constexpr int TEXT_COL = 2;

struct TextLine {
    int row;
    const char* text;
};

constexpr TextLine TEXT_LINES[] = {
    {2, "Enter the value that you want to convert with a"},
    {3, "leading d for decimal, x for hex, o for octal or b"},
    {4, "for binary. The conversions will then be shown."},
    {5, "A single character may also be entered and the"},
    {6, "value of the character in each base will be shown."},
    {8, "Eg: d35 or xf2 or o33 or b1001101 or $"},
    {10, "Press Esc to exit."},
    {12, "d:000  x:00  o:000  b:0000000000000000  c: "},
    {14, "Value (0-255):"},
};

// The result line and its five fields.
constexpr int RESULT_ROW = 12;
constexpr int DEC_COL = 4;
constexpr int DEC_WIDTH = 3;
constexpr int HEX_COL = 11;
constexpr int HEX_WIDTH = 2;
constexpr int OCT_COL = 17;
constexpr int OCT_WIDTH = 3;
constexpr int BIN_COL = 24;
constexpr int BIN_WIDTH = 16;
constexpr int CHAR_COL = 44;
constexpr int CHAR_WIDTH = 1;

// The input field.
constexpr int INPUT_ROW = 14;
constexpr int INPUT_COL = 17;
constexpr int INPUT_MAX = 17;
constexpr int INPUT_BUFFER_SIZE = 19;

// ---- Showing a value -------------------------------------------------------------

// The digits of v in a radix, without leading zeros ("0" for 0).
void digitsOf(unsigned v, unsigned radix, char* out) {
    char reversed[9];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + v % radix);
        v /= radix;
    } while (v != 0);
    for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    out[n] = '\0';
}

void showValue(Window* W, uint8_t value) {
    const Attr attr = colour(BOX_ENTRY);
    char digits[9];
    windPrintf(W, RESULT_ROW, DEC_COL, attr, "%-3.3d", value);
    windPrintf(W, RESULT_ROW, HEX_COL, attr, "%-2.2X", value);
    digitsOf(value, 8, digits);
    windPrintf(W, RESULT_ROW, OCT_COL, attr, "%-3.3s", digits);
    digitsOf(value, 2, digits);
    windPrintf(W, RESULT_ROW, BIN_COL, attr, "%-16.16s", digits);
    // The byte goes into the cell as it is: control codes show as their
    // glyphs, and 0 as a blank.
    const char cell = static_cast<char>(value);
    windText(W, RESULT_ROW, CHAR_COL, CHAR_WIDTH, &cell, attr);
}

void drawWindow(Window* W) {
    for (const TextLine& line : TEXT_LINES) windText(W, line.row, TEXT_COL, 0, line.text, colour(BOX));
    const Attr entry = colour(BOX_ENTRY);
    windAttr(W, RESULT_ROW, DEC_COL, DEC_WIDTH, entry);
    windAttr(W, RESULT_ROW, HEX_COL, HEX_WIDTH, entry);
    windAttr(W, RESULT_ROW, OCT_COL, OCT_WIDTH, entry);
    windAttr(W, RESULT_ROW, BIN_COL, BIN_WIDTH, entry);
    windAttr(W, RESULT_ROW, CHAR_COL, CHAR_WIDTH, entry);
}

// The low 8 bits of the rest of the text read as a number in a radix:
// saturated at the signed 32-bit limits, except that decimal takes the exact
// value and skips blanks first (d300 is 44).
uint8_t byteOf(const char* rest, int radix) {
    if (radix == 10)
        return static_cast<uint8_t>(readTypedNumber(rest, radix, LeadingBlanks::SKIPPED).low_bits);
    const TypedNumber n = readTypedNumber(rest, radix, LeadingBlanks::END_THE_NUMBER);
    return static_cast<uint8_t>(n.saturated);
}

}  // namespace

uint8_t conversionValue(const char* text) {
    const size_t n = std::strlen(text);
    if (n == 1) return static_cast<uint8_t>(text[0]);
    if (n == 0) return 0;
    switch (lowerAscii(text[0])) {
    case 'x': return byteOf(text + 1, 16);
    case 'o': return byteOf(text + 1, 8);
    case 'b': return byteOf(text + 1, 2);
    case 'd': return byteOf(text + 1, 10);
    default: return 0;
    }
}

void conversionWindow() {
    PromptBox box(WIN_TOP, WIN_LEFT, WIN_BOTTOM, WIN_RIGHT);
    drawWindow(box);

    char input[INPUT_BUFFER_SIZE];
    for (;;) {
        std::memset(input, 0, sizeof input);
        // Blank the field too, so that every input starts from an empty one.
        windText(box, INPUT_ROW, INPUT_COL, INPUT_MAX, input, colour(BOX_ENTRY));
        const KeyCode key = box.edit(input, INPUT_ROW, INPUT_COL, INPUT_MAX, CaseMode::AS_TYPED);
        if (key == KEY_ESC) break;
        if (key == KEY_ENTER) showValue(box, conversionValue(input));
    }
}
