/*
 * Reads and writes character cells directly in video memory, and keeps the fill row that clears
 * the screen. The cell functions turn a row and column into a byte pointer through cellAddress,
 * while the fill functions go through prepareFill first. None of them checks its position against
 * the screen, so callers must stay within it.
 */
#include "tui/screen_cells.h"

#include <cstring>

#include "platform/platform.h"
#include "tui/tui_state.h"

namespace {

// The fill row starts as 80 blanks; set up on first use so that a program
// that never calls setFill still clears to blanks.
void prepareFill() {
    if (tui_state.fill_ready) return;
    std::memset(tui_state.fill_chars, BLANK, sizeof tui_state.fill_chars);
    tui_state.fill_attr = ATTR_NORMAL;
    tui_state.fill_ready = true;
}

uint8_t* cellAddress(int row, int col) {
    // Covers a first access made before initScreen and the first one after resetTuiState.
    if (!tui_state.video) initScreen();
    // A cell is two bytes, character then attribute: row 2, column 5 lies at 2 * 160 + 10 = 330.
    return tui_state.video + row * SCREEN_COLS * 2 + col * 2;
}

}  // namespace

void initScreen() {
    tui_state.video = platVideoMemory(platVideoMode() == VIDEO_MODE_MONO ? VIDEO_SEGMENT_MONO
                                                               : VIDEO_SEGMENT_COLOUR);
}

void putCell(int row, int col, uint8_t ch, Attr attr) {
    uint8_t* p = cellAddress(row, col);
    p[0] = ch;
    p[1] = attr;
}

int16_t repCell(int row, int col, int count, uint8_t ch, Attr attr) {
    if (count <= 0) return 0;
    uint8_t* p = cellAddress(row, col);
    for (int i = 0; i < count; ++i, p += 2) {
        p[0] = ch;
        p[1] = attr;
    }
    return static_cast<int16_t>(count);
}

void setAttr(int row, int col, int count, Attr attr) {
    uint8_t* p = cellAddress(row, col);
    for (int i = 0; i < count; ++i, p += 2) p[1] = attr;
}

void putText(int row, int col, int len, const char* str, Attr attr) {
    if (len == 0) len = static_cast<int>(std::strlen(str));
    uint8_t* p = cellAddress(row, col);
    for (int i = 0; i < len; ++i, p += 2) {
        p[0] = static_cast<uint8_t>(str[i]);
        p[1] = attr;
    }
}

void clrScreen() {
    prepareFill();
    // The length is passed because fill_chars has no NUL at its end.
    for (int row = 0; row < SCREEN_ROWS; ++row)
        putText(row, 0, SCREEN_COLS, tui_state.fill_chars, tui_state.fill_attr);
}

void setFill(uint8_t ch, Attr attr) {
    // Marks the row as ready first; otherwise the next prepareFill would put blanks over the fill
    // chosen here.
    prepareFill();
    std::memset(tui_state.fill_chars, ch, sizeof tui_state.fill_chars);
    tui_state.fill_attr = attr;
}

const char* fillRow() {
    prepareFill();
    return tui_state.fill_chars;
}

uint8_t cellChar(int row, int col) { return cellAddress(row, col)[0]; }
Attr cellAttr(int row, int col) { return cellAddress(row, col)[1]; }
