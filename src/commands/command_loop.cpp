#include "commands/command_loop.h"
#include "tui/keyboard.h"
// Placeholder until the command loop is written: Esc or Alt-Q ends it.
int16_t hexHigh = 1;
void commandLoop() {
    for (;;) {
        KeyCode k = waitKey();
        if (k == KEY_ESC || k == KEY_ALT_Q) return;
    }
}
