#include "tui/keyboard.h"

#include "platform/platform.h"
#include "tui/tui_state.h"

KeyCode pollKey() {
    if (!platKeyWaiting()) return KEY_NONE;
    return platReadKey();
}

KeyCode waitKey() { return platReadKey(); }

uint8_t waitChar() { return keyChar(platReadKey()); }

void beep() { ++tui_state.beeps; }
uint32_t beepCount() { return tui_state.beeps; }

int16_t mouseReset() { return static_cast<int16_t>(platMouseReset()); }
void mouseShow() { platMouseShow(); }
void mouseHide() { platMouseHide(); }
uint16_t mouseRead(int* x, int* y) { return platMouseRead(x, y); }
