#include "tui/cursor.h"

#include "platform/platform.h"
#include "tui/tui_state.h"

void setCursor(int row, int col) { platSetCursorPos(row, col); }

// Hiding and showing touch only the hiding bit, so the scan lines survive.
void hideCursor() {
    platSetCursorShape(static_cast<uint16_t>(platCursorShape() | CURSOR_HIDDEN_BIT));
}
void showCursor() {
    platSetCursorShape(static_cast<uint16_t>(platCursorShape() & ~CURSOR_HIDDEN_BIT));
}

// One remembered position and one remembered shape; each save overwrites.
void saveCursorPos() { platCursorPos(&tui_state.saved_row, &tui_state.saved_col); }
void restoreCursorPos() { platSetCursorPos(tui_state.saved_row, tui_state.saved_col); }

uint16_t getShape() { return platCursorShape(); }
void setShapeWord(uint16_t shape) { platSetCursorShape(shape); }

void setShape(int start, int end) {
    setShapeWord(static_cast<uint16_t>(((start & 0xFF) << 8) | (end & 0xFF)));
}

void saveShape() { tui_state.saved_shape = platCursorShape(); }
void restoreShape() { platSetCursorShape(tui_state.saved_shape); }
