// The hardware text cursor: position, shape (start scan line high byte, end
// scan line low byte, bit 5 of the start line hiding it), and one saved
// position and one saved shape, which do not nest.
#pragma once

#include <cstdint>

void setCursor(int row, int col);
void hideCursor();
void showCursor();
void saveCursorPos();
void restoreCursorPos();
uint16_t getShape();
void setShapeWord(uint16_t shape);
void setShape(int start, int end);
void saveShape();
void restoreShape();
