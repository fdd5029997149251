#include "tui/window.h"
// Placeholder until the window library is written.
Window* setWind(int, int, int, int) { return nullptr; }
void setTitle(Window*, const char*) {}
void showWind(Window*) {}
void hideWind(Window*) {}
void freeWind(Window*) {}
Window* openWind(int, int, int, int, Attr, int, const char*) { return nullptr; }
