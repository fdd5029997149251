#include "screen/main_screen.h"
// Placeholder until the main screen is written.
void drawMainScreen() {}
