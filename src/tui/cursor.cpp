#include "tui/cursor.h"
// Placeholder until cursor control is written.
void setCursor(int, int) {}
void hideCursor() {}
void showCursor() {}
void saveCursorPos() {}
void restoreCursorPos() {}
uint16_t getShape() { return 0; }
void setShapeWord(uint16_t) {}
void setShape(int, int) {}
void saveShape() {}
void restoreShape() {}
