#include "tui/keyboard.h"

#include "platform/platform.h"
#include "tui/tui_state.h"

void presentFrame() { platShowScreen(); }

void waitForInput(WakeTime wake) {
    presentFrame();
    platIdle(wake);
}

KeyCode pollKey() {
    presentFrame();
    if (!platKeyWaiting()) return KEY_NONE;
    return platReadKey();
}

KeyCode waitKey() {
    for (;;) {
        const KeyCode key = pollKey();
        if (key != KEY_NONE) return key;
        waitForInput(WakeTime::never());
    }
}

uint8_t waitChar() { return keyChar(waitKey()); }

void beep() { ++tui_state.beeps; }
uint32_t beepCount() { return tui_state.beeps; }

int16_t mouseReset() { return static_cast<int16_t>(platMouseReset()); }
void mouseOff() { platMouseOff(); }
void mouseShow() { platMouseShow(); }
void mouseHide() { platMouseHide(); }
uint16_t mouseRead(int* x, int* y) { return platMouseRead(x, y); }
