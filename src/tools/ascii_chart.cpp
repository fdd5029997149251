/*
 * Lays out all 256 byte values as a table at compile time and shows it through a window half its
 * height. The loop in asciiChart draws a bar on the selected line, waits for a key, takes the bar
 * off and lets the key change the selection, until Enter or Esc. Inside the page only the bar
 * moves; at its edge the text scrolls one line and the uncovered row is written.
 */
#include "tools/ascii_chart.h"

#include "tui/ascii_text.h"
#include "tui/keyboard.h"
#include "tui/scoped_window.h"
#include "tui/window_output.h"

namespace {

constexpr int WIN_TOP = 4;
constexpr int WIN_LEFT = 6;
constexpr int WIN_BOTTOM = 21;
constexpr int WIN_RIGHT = 75;
constexpr const char* WIN_TITLE = "[ ASCII Chart ]";

// Must stay WIN_BOTTOM - WIN_TOP - 1, here 21 - 4 - 1.
constexpr int PAGE_LINES = 16;  // lines inside the border
constexpr int LAST_LINE = PAGE_LINES - 1;
constexpr int LAST_ROW = CHART_ROWS - 1;
constexpr int TEXT_COL = 1;

// Fixed colours, whatever the colour configuration says.
constexpr int BLACK = 0;
constexpr int LIGHT_GREY = 7;
constexpr Attr CHART_ATTR = mkAttr(BLACK, LIGHT_GREY, 0, 0);
constexpr Attr BAR_ATTR = mkAttr(LIGHT_GREY, BLACK, 0, 0);

// ---- The chart's text -------------------------------------------------------

constexpr int VALUES_PER_ROW = 8;
constexpr int TWO_DIGIT_PLACES = 3;  // values 0 to 95 take two decimal digits
constexpr char CELL_SEPARATOR = '\xB3';

// The character shown for a value: the byte itself, except that 0 and 255,
// which look empty, are given as a blank.
constexpr char chartChar(int value) {
    return value == 0x00 || value == 0xFF ? ' ' : static_cast<char>(value);
}

// Row r holds r, r + 32 and so on up to r + 224. Three cells of 7 characters, five of 8 and seven
// separators make 68, plus the closing NUL.
constexpr ChartRow buildRow(int r) {
    ChartRow row{};
    int at = 0;
    for (int k = 0; k < VALUES_PER_ROW; ++k) {
        const int value = r + k * CHART_ROWS;
        if (k > 0) row[at++] = CELL_SEPARATOR;
        if (k < TWO_DIGIT_PLACES) {
            row[at++] = static_cast<char>('0' + value / 10);
        } else {
            // This column starts at 96, so 96 to 99 get a blank in the hundreds place to stay
            // aligned.
            row[at++] = value >= 100 ? static_cast<char>('0' + value / 100) : ' ';
            row[at++] = static_cast<char>('0' + value / 10 % 10);
        }
        row[at++] = static_cast<char>('0' + value % 10);
        row[at++] = ' ';
        row[at++] = hexDigitChar(value / 16);
        row[at++] = hexDigitChar(value % 16);
        row[at++] = ' ';
        row[at++] = chartChar(value);
    }
    row[at] = '\0';
    return row;
}

constexpr std::array<ChartRow, CHART_ROWS> buildChart() {
    std::array<ChartRow, CHART_ROWS> chart{};
    for (int r = 0; r < CHART_ROWS; ++r) chart[r] = buildRow(r);
    return chart;
}

constexpr std::array<ChartRow, CHART_ROWS> CHART = buildChart();

// ---- Drawing ------------------------------------------------------------------

void writeRow(Window* W, int line, int r) {
    windText(W, line + 1, TEXT_COL, CHART_ROW_WIDTH, CHART[r].data(), CHART_ATTR);
}

void showPage(Window* W, int first_row) {
    for (int line = 0; line < PAGE_LINES; ++line) writeRow(W, line, first_row + line);
}

void colourLine(Window* W, int line, Attr attr) {
    windAttr(W, line + 1, TEXT_COL, CHART_ROW_WIDTH, attr);
}

// row - line is the chart row on the top line, from 0 to 16, and each move must keep it in step
// with what the window shows.
struct Selection {
    int row = 0;   // chart row, 0 to 31
    int line = 0;  // window line that shows it, 0 to 15
};

void moveUp(Window* W, Selection& s) {
    if (s.row == 0) return;
    --s.row;
    if (s.line > 0) {
        --s.line;
        return;
    }
    windScrollDown(W, 1, CHART_ATTR);
    writeRow(W, 0, s.row);
}

void moveDown(Window* W, Selection& s) {
    if (s.row == LAST_ROW) return;
    ++s.row;
    if (s.line < LAST_LINE) {
        ++s.line;
        return;
    }
    windScrollUp(W, 1, CHART_ATTR);
    writeRow(W, LAST_LINE, s.row);
}

}  // namespace

// r is not checked and must be 0 to 31; the reference stays good for the whole run.
const ChartRow& chartRow(int r) { return CHART[r]; }

void asciiChart() {
    ScopedWindow W(WIN_TOP, WIN_LEFT, WIN_BOTTOM, WIN_RIGHT, CHART_ATTR, BOX_DOUBLE, WIN_TITLE);
    showPage(W, 0);
    Selection s;

    for (bool open = true; open;) {
        colourLine(W, s.line, BAR_ATTR);
        const KeyCode key = waitKey();
        // Taken off while s.line still names the bar's line; after a move the old line would stay
        // highlighted.
        colourLine(W, s.line, CHART_ATTR);
        switch (key) {
        case KEY_UP:
        case KEY_UP_GREY: moveUp(W, s); break;
        case KEY_DOWN:
        case KEY_DOWN_GREY: moveDown(W, s); break;
        case KEY_HOME:
        case KEY_PGUP:
            showPage(W, 0);
            s = {0, 0};
            break;
        case KEY_END:
        case KEY_PGDN:
            showPage(W, CHART_ROWS - PAGE_LINES);
            s = {LAST_ROW, LAST_LINE};
            break;
        case KEY_ENTER:
        case KEY_ESC: open = false; break;
        default: break;
        }
    }
}
