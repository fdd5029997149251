/*
 * Runs the calculator as a loop over keys. A click is first turned by keyAt into the key drawn at
 * that cell, so typed and clicked input take the same path through handleKey. What must survive
 * between keys sits in one Calc, whose entry serves both as the number being typed and as the last
 * result, with new_entry telling the two apart. An operator key evaluates the operator before it,
 * not itself, which is what gives the strict left-to-right order. Drawing and click test read the
 * same layout constants and CALC_BASES, so the two stay in step when a key is moved.
 */
#include "tools/calculator.h"

#include <cstring>

#include "model/editor_state.h"
#include "platform/us_keyboard.h"
#include "tui/ascii_text.h"
#include "tui/key_or_click.h"
#include "tui/keyboard.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

// The order matters: CALC_HEX indexes this table. Label rows are two apart to leave a row for the
// divider between them, and each label must keep its base name at offset 9, since BASE_NAME_COL
// (30) is PANEL_INSIDE_LEFT (21) plus 9.
const CalcBase CALC_BASES[CALC_BASE_COUNT] = {
    {16, KEY_ALT_H, 5, " Alt-H   HEX  "},
    {10, KEY_ALT_D, 7, " Alt-D   DEC  "},
    {8, KEY_ALT_O, 9, " Alt-O   OCT  "},
    {2, KEY_ALT_B, 11, " Alt-B   BIN  "},
};

namespace {

// ---- Window and layout ------------------------------------------------------

constexpr int WIN_TOP = 0;
constexpr int WIN_LEFT = 21;
constexpr int WIN_BOTTOM = 22;
constexpr int WIN_RIGHT = 57;
constexpr const char* WIN_TITLE = "[ Calculator ]";

// The drawing covers window rows 1 to 21 and columns 1 to 35.
constexpr int LAYOUT_ROWS = 22;
// One more than the last index drawn, like the rows: row 0 and column 0 of the array go unused so
// that its indexes equal window coordinates.
constexpr int LAYOUT_COLS = 36;
constexpr int LAYOUT_FIRST_ROW = 1;
constexpr int LAYOUT_FIRST_COL = 1;
constexpr int LAYOUT_WIDTH = 35;

constexpr int DISPLAY_ROW = 2;
constexpr int DISPLAY_COL = 2;

// Single-line box characters of code page 437.
constexpr char BOX_TOP_LEFT = '\xDA';
constexpr char BOX_HORIZONTAL = '\xC4';
constexpr char BOX_TOP_RIGHT = '\xBF';
constexpr char BOX_VERTICAL = '\xB3';
constexpr char BOX_BOTTOM_LEFT = '\xC0';
constexpr char BOX_BOTTOM_RIGHT = '\xD9';
constexpr char BOX_TEE_RIGHT = '\xC3';
constexpr char BOX_TEE_LEFT = '\xB4';

// The keypad: five bands of three rows from row 4, five key boxes to a band.
constexpr int KEYPAD_TOP_ROW = 4;
constexpr int KEYPAD_BANDS = 5;
constexpr int KEYS_PER_BAND = 5;
constexpr int BAND_HEIGHT = 3;
constexpr int KEY_BOX_LEFT[KEYS_PER_BAND] = {1, 4, 7, 12, 15};
constexpr int KEY_BOX_WIDTH = 3;
// Character k of a band goes into the box at KEY_BOX_LEFT[k]. keyAt reads the same strings, so a
// changed label also changes what a click sends, and handleKey has to accept that character.
constexpr const char* KEYPAD_LABELS[KEYPAD_BANDS] = {"DEF+-", "ABC*/", "789&|", "456<>", "123^%"};

// The right-hand panel: bases, Exit, Back Space.
constexpr int PANEL_LEFT = 20;
constexpr int PANEL_RIGHT = 35;
constexpr int PANEL_INSIDE_LEFT = PANEL_LEFT + 1;
constexpr int PANEL_INSIDE_RIGHT = PANEL_RIGHT - 1;
constexpr int BASES_BOX_TOP = 4;
constexpr int BASES_BOX_BOTTOM = 12;
constexpr int EXIT_BOX_TOP = 13;
constexpr int EXIT_ROW = 14;
constexpr int BACKSPACE_BOX_TOP = 16;
constexpr int BACKSPACE_ROW = 17;
constexpr const char* EXIT_LABEL = "   Exit (X)   ";
constexpr const char* BACKSPACE_LABEL = "  Back Space  ";
constexpr int BASE_NAME_COL = 30;  // the three letters HEX, DEC, OCT or BIN
constexpr int BASE_NAME_LEN = 3;

// The bottom row of boxes: 0 and Equals.
constexpr int BOTTOM_BOX_TOP = 19;
constexpr int BOTTOM_LABEL_ROW = 20;
constexpr int ZERO_BOX_LEFT = 1;
constexpr int ZERO_BOX_RIGHT = 9;
constexpr int EQUALS_BOX_LEFT = 12;
constexpr int EQUALS_BOX_RIGHT = 35;
constexpr const char* ZERO_LABEL = "   0   ";
constexpr const char* EQUALS_LABEL = "   Equals (= or \x11\xD9)   ";  // 11h D9h: the Enter arrow

// The drawing, built cell by cell and then written a row at a time.
struct Layout {
    char cell[LAYOUT_ROWS][LAYOUT_COLS];

    Layout() { std::memset(cell, ' ', sizeof cell); }

    // Copies without the NUL and without a bounds check, so the caller must pass a text that fits
    // between its box's bars: 14 characters in the panel, 7 for the 0 key, 22 for Equals.
    void text(int row, int col, const char* s) {
        std::memcpy(&cell[row][col], s, std::strlen(s));
    }

    void horizontal(int row, int left, int right, char first, char last) {
        cell[row][left] = first;
        for (int col = left + 1; col < right; ++col) cell[row][col] = BOX_HORIZONTAL;
        cell[row][right] = last;
    }

    void box(int top, int left, int bottom, int right) {
        horizontal(top, left, right, BOX_TOP_LEFT, BOX_TOP_RIGHT);
        for (int row = top + 1; row < bottom; ++row) {
            cell[row][left] = BOX_VERTICAL;
            cell[row][right] = BOX_VERTICAL;
        }
        horizontal(bottom, left, right, BOX_BOTTOM_LEFT, BOX_BOTTOM_RIGHT);
    }
};

int bandLabelRow(int band) { return KEYPAD_TOP_ROW + band * BAND_HEIGHT + 1; }

void drawLayout(Window* W) {
    Layout l;
    l.box(1, 1, 3, LAYOUT_WIDTH);

    for (int band = 0; band < KEYPAD_BANDS; ++band) {
        const int top = KEYPAD_TOP_ROW + band * BAND_HEIGHT;
        for (int k = 0; k < KEYS_PER_BAND; ++k) {
            const int left = KEY_BOX_LEFT[k];
            l.box(top, left, top + BAND_HEIGHT - 1, left + KEY_BOX_WIDTH - 1);
            l.cell[top + 1][left + 1] = KEYPAD_LABELS[band][k];
        }
    }

    l.box(BASES_BOX_TOP, PANEL_LEFT, BASES_BOX_BOTTOM, PANEL_RIGHT);
    for (const CalcBase& base : CALC_BASES) {
        l.text(base.label_row, PANEL_INSIDE_LEFT, base.label);
        // Dividers go in after the box because their tees replace its side bars. The last label is
        // in row 11, and row 12 is the box's own bottom edge, so no divider is drawn there.
        if (base.label_row + 1 < BASES_BOX_BOTTOM)
            l.horizontal(base.label_row + 1, PANEL_LEFT, PANEL_RIGHT, BOX_TEE_RIGHT, BOX_TEE_LEFT);
    }
    l.box(EXIT_BOX_TOP, PANEL_LEFT, EXIT_BOX_TOP + 2, PANEL_RIGHT);
    l.text(EXIT_ROW, PANEL_INSIDE_LEFT, EXIT_LABEL);
    l.box(BACKSPACE_BOX_TOP, PANEL_LEFT, BACKSPACE_BOX_TOP + 2, PANEL_RIGHT);
    l.text(BACKSPACE_ROW, PANEL_INSIDE_LEFT, BACKSPACE_LABEL);

    l.box(BOTTOM_BOX_TOP, ZERO_BOX_LEFT, BOTTOM_BOX_TOP + 2, ZERO_BOX_RIGHT);
    l.text(BOTTOM_LABEL_ROW, ZERO_BOX_LEFT + 1, ZERO_LABEL);
    l.box(BOTTOM_BOX_TOP, EQUALS_BOX_LEFT, BOTTOM_BOX_TOP + 2, EQUALS_BOX_RIGHT);
    l.text(BOTTOM_LABEL_ROW, EQUALS_BOX_LEFT + 1, EQUALS_LABEL);

    for (int row = LAYOUT_FIRST_ROW; row < LAYOUT_ROWS; ++row)
        windText(W, row, LAYOUT_FIRST_COL, LAYOUT_WIDTH, &l.cell[row][LAYOUT_FIRST_COL], colour(BOX));
}

// ---- Mouse ---------------------------------------------------------------------

// The key a click on a window cell stands for, or KEY_NONE. Only the label
// cell of a small key box counts, not its frame.
KeyCode keyAt(int row, int col) {
    for (int band = 0; band < KEYPAD_BANDS; ++band) {
        // A miss inside a band must not end the search, because rows such as 14 and 17 hold both a
        // keypad band and a panel key. Row 14, column 25 matches no keypad box and goes on to the
        // Exit test below.
        if (row != bandLabelRow(band)) continue;
        for (int k = 0; k < KEYS_PER_BAND; ++k)
            if (col == KEY_BOX_LEFT[k] + 1) return keyForChar(static_cast<uint8_t>(KEYPAD_LABELS[band][k]));
    }
    if (row == BOTTOM_LABEL_ROW) {
        if (col > ZERO_BOX_LEFT && col < ZERO_BOX_RIGHT) return keyForChar('0');
        if (col > EQUALS_BOX_LEFT && col < EQUALS_BOX_RIGHT) return keyForChar('=');
    }
    if (col < PANEL_INSIDE_LEFT || col > PANEL_INSIDE_RIGHT) return KEY_NONE;
    for (const CalcBase& base : CALC_BASES)
        if (row == base.label_row) return base.key;
    if (row == EXIT_ROW) return KEY_LOWER_X;
    if (row == BACKSPACE_ROW) return KEY_BACKSPACE;
    return KEY_NONE;
}

// ---- The calculation -------------------------------------------------------------

struct Calc {
    Window* W;
    uint32_t entry = 0;        // the value on display
    uint32_t accumulator = 0;  // first operand of the pending operation
    // Starting with '=' lets the first operator pass the typed number through unchanged, so the
    // first operation needs no special case.
    char pending = '=';
    bool new_entry = true;     // the next digit begins a new number
    int base = CALC_HEX;

    const CalcBase& current() const { return CALC_BASES[base]; }
    void show() const { calcShow(W, entry, current()); }
};

// strchr also finds the terminating NUL, so without the first test a key that has no character
// would count as an operator.
bool isOperator(char c) { return c != '\0' && std::strchr(CALC_OPERATORS, c) != nullptr; }

// Moves the highlight and redraws the same value in the new base. The old name must lose its
// highlight before c.base changes, since current() follows it.
void selectBase(Calc& c, int base) {
    windAttr(c.W, c.current().label_row, BASE_NAME_COL, BASE_NAME_LEN, colour(BOX));
    c.base = base;
    windAttr(c.W, c.current().label_row, BASE_NAME_COL, BASE_NAME_LEN, colour(BOX_ENTRY));
    c.show();
}

// Completes the pending operation (unless no number was typed since the last
// operator) and makes op the pending one.
void applyOperator(Calc& c, char op) {
    // In decimal, 2 + 3 * 4 = runs so: '+' stores 2, '*' works out 2 + 3 = 5, and '=' works out 5
    // * 4 = 20. With two operators in a row the second only replaces the first, as no new operand
    // has been typed.
    if (!c.new_entry) {
        c.entry = calcApply(c.accumulator, c.pending, c.entry);
        c.show();
    }
    c.pending = op;
    c.new_entry = true;
}

// Appends a digit to the entry, or to a new number that starts from 0.
// A digit that would take the number past FFFFFFFFh is refused.
bool typeDigit(Calc& c, int digit) {
    const uint32_t extended = c.new_entry ? 0 : c.entry;
    // Worked out in 64 bits so that the overflow can be seen. In decimal, 429496729 followed by 5
    // gives 4294967295 and is taken; followed by 6 it is refused.
    const uint64_t grown = uint64_t{extended} * static_cast<uint64_t>(c.current().radix) +
                           static_cast<uint64_t>(digit);
    if (grown > UINT32_MAX) return false;
    // The first operand is saved here, at the first digit of the second, because until then it has
    // to stay on display. This comes after the overflow test, so a refused digit leaves the state
    // untouched.
    if (c.new_entry) {
        c.accumulator = c.entry;
        c.entry = 0;
        c.new_entry = false;
    }
    c.entry = static_cast<uint32_t>(grown);
    c.show();
    return true;
}

// Handles one key; false when the key closes the calculator.
bool handleKey(Calc& c, KeyCode key) {
    switch (key) {
    case KEY_ENTER:
        applyOperator(c, '=');
        return true;
    case KEY_BACKSPACE:
    case KEY_BARE_BACKSPACE:
    case KEY_LEFT:
    case KEY_LEFT_GREY:
        // Dividing by the radix drops the last digit: decimal 1234 becomes 123. It works on a
        // result too, but new_entry is left alone, so the next digit still begins a new number.
        c.entry /= static_cast<uint32_t>(c.current().radix);
        c.show();
        return true;
    case KEY_ESC:
        // Clears only the number on display; the accumulator and the pending operator stay. So 5 +
        // 3 Esc 4 = gives 9.
        c.entry = 0;
        c.show();
        return true;
    case KEY_ALT_X:
    case KEY_LOWER_X:
    case KEY_UPPER_X:
        return false;
    default:
        break;
    }
    for (int base = 0; base < CALC_BASE_COUNT; ++base) {
        if (key == CALC_BASES[base].key) {
            selectBase(c, base);
            return true;
        }
    }
    // Upper-casing lets a to f serve as hex digits. X never gets this far, as it has already
    // closed the calculator above.
    const char ch = upperAscii(static_cast<char>(keyChar(key)));
    if (isOperator(ch)) {
        applyOperator(c, ch);
        return true;
    }
    const int digit = digitValueIn(ch, c.current().radix);
    // Two cases beep and change nothing: a character that is no digit in the current base, and a
    // digit that typeDigit refuses for overflow.
    if (digit < 0 || !typeDigit(c, digit)) beep();
    return true;
}

}  // namespace

uint32_t calcApply(uint32_t a, char op, uint32_t b) {
    constexpr uint32_t WORD_BITS = 32;
    // A count of 10001h therefore shifts by 1, and 10000h does not shift at all. The tests against
    // WORD_BITS are needed because C++ leaves a shift of a 32-bit value by 32 or more undefined.
    const uint32_t shift = b & 0xFFFF;
    switch (op) {
    case '=': return b;
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/': return b == 0 ? UINT32_MAX : a / b;
    case '%': return b == 0 ? UINT32_MAX : a % b;
    case '&': return a & b;
    case '|': return a | b;
    case '^': return a ^ b;
    case '<': return shift >= WORD_BITS ? 0 : a << shift;
    case '>': return shift >= WORD_BITS ? 0 : a >> shift;
    default: return 0;
    }
}

void calcShow(Window* W, uint32_t value, const CalcBase& base) {
    constexpr int MAX_DIGITS = 32;  // binary FFFFFFFFh
    char digits[MAX_DIGITS + 1];
    int start = MAX_DIGITS;
    digits[start] = '\0';
    const auto radix = static_cast<uint32_t>(base.radix);
    // Fills the buffer from its end, lowest digit first: 10 in binary yields 0, 1, 0, 1 and reads
    // 1010. The test comes last so that 0 still produces one digit.
    do {
        digits[--start] = hexDigitChar(static_cast<int>(value % radix));
        value /= radix;
    } while (value != 0);
    // The fixed width of 33 fills the display line between its bars, columns 2 to 34, so a shorter
    // number wipes out the longer one before it.
    windPrintf(W, DISPLAY_ROW, DISPLAY_COL, colour(BOX_ENTRY), "%33.33s", digits + start);
}

void calculator() {
    ScopedWindow W(WIN_TOP, WIN_LEFT, WIN_BOTTOM, WIN_RIGHT, colour(BOX), BOX_DOUBLE, WIN_TITLE);
    Calc c{W};
    drawLayout(c.W);
    // Has to follow drawLayout, which writes the whole panel in the plain box colour and would
    // remove the highlight.
    windAttr(c.W, c.current().label_row, BASE_NAME_COL, BASE_NAME_LEN, colour(BOX_ENTRY));
    c.show();

    // The panel's keys count from the window's corner.
    const auto clickOnPanel = [&W](int row, int col) { return keyAt(row - W->top, col - W->left); };
    for (;;)
        if (!handleKey(c, nextKeyOrClick(clickOnPanel))) return;
}
