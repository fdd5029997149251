#include "screen/record_view.h"
// Placeholder until the record view is written.
const int16_t hexColumn[32] = {5,  6,  8,  9,  11, 12, 14, 15, 17, 18, 20, 21, 23, 24, 26, 27,
                               30, 31, 33, 34, 36, 37, 39, 40, 42, 43, 45, 46, 48, 49, 51, 52};
uint8_t asciiGlyph(uint8_t b) { return b; }
void drawRecord() {}
void drawCursor() {}
void eraseCursor() {}
void drawStatus() {}
void warnBeyondEof() {}
