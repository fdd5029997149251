#include "tui/cursor.h"

#include "platform/platform.h"

namespace {

// One remembered position and one remembered shape; each save overwrites.
int saved_row = 0;
int saved_col = 0;
uint16_t saved_shape = 0;

}  // namespace

void setCursor(int row, int col) { platSetCursorPos(row, col); }

// Hiding and showing touch only the hiding bit, so the scan lines survive.
void hideCursor() {
    platSetCursorShape(static_cast<uint16_t>(platCursorShape() | CURSOR_HIDDEN_BIT));
}
void showCursor() {
    platSetCursorShape(static_cast<uint16_t>(platCursorShape() & ~CURSOR_HIDDEN_BIT));
}

void saveCursorPos() { platCursorPos(&saved_row, &saved_col); }
void restoreCursorPos() { platSetCursorPos(saved_row, saved_col); }

uint16_t getShape() { return platCursorShape(); }
void setShapeWord(uint16_t shape) { platSetCursorShape(shape); }

void setShape(int start, int end) {
    setShapeWord(static_cast<uint16_t>(((start & 0xFF) << 8) | (end & 0xFF)));
}

void saveShape() { saved_shape = platCursorShape(); }
void restoreShape() { platSetCursorShape(saved_shape); }
