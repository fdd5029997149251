#include "tui/window_output.h"
// Placeholder until window output is written.
void windText(Window*, int, int, int, const char*, Attr) {}
void windPrintf(Window*, int, int, Attr, const char*, ...) {}
void windAttr(Window*, int, int, int, Attr) {}
void windFill(Window*, int, uint8_t, Attr) {}
void windScrollUp(Window*, int, Attr) {}
void windScrollDown(Window*, int, Attr) {}
