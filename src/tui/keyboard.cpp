/*
 * Passes platform keys and mouse state to the input loops. Key reads go through pollKey, which
 * presents the frame first and leaves the paste mark in tui_state; waitKey and waitChar loop
 * around it.
 */
#include "tui/keyboard.h"

#include "platform/platform.h"
#include "tui/tui_state.h"

namespace {

KeyCode readKey() {
    const KeyCode key = platReadKey();
    // Asked after the read, so the mark describes the key just taken.
    tui_state.key_pasted = platKeyPasted();
    return key;
}

}  // namespace

void presentFrame() { platShowScreen(); }

void waitForInput(WakeTime wake) {
    presentFrame();
    platIdle(wake);
}

KeyCode pollKey() {
    presentFrame();
    tui_state.key_pasted = false;
    if (!platKeyWaiting()) return KEY_NONE;
    return readKey();
}

KeyCode waitKey() {
    for (;;) {
        const KeyCode key = pollKey();
        if (key != KEY_NONE) return key;
        // A wake without a key, such as for a redraw, just polls again.
        waitForInput(WakeTime::never());
    }
}

// A one-key answer (the tab list's) comes from a key pressed: what a paste
// holds is no answer.
uint8_t waitChar() {
    for (;;) {
        const KeyCode key = waitKey();
        if (!tui_state.key_pasted) return keyChar(key);
    }
}

bool keyWasPasted() { return tui_state.key_pasted; }

void beep() { ++tui_state.beeps; }
uint32_t beepCount() { return tui_state.beeps; }

// The cast turns an answer of 0xFFFF into -1.
int16_t mouseReset() { return static_cast<int16_t>(platMouseReset()); }
void mouseOff() { platMouseOff(); }
void mouseShow() { platMouseShow(); }
void mouseHide() { platMouseHide(); }
uint16_t mouseRead(int* x, int* y) { return platMouseRead(x, y); }
