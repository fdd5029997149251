#include "tui/key_or_click.h"

#include "platform/platform.h"
#include "tui/keyboard.h"
#include "tui/tui_state.h"

namespace {

// A left click, read at most once every MOUSE_REPEAT_HUNDREDTHS.
struct Click {
    bool taken;   // a click came and was handed to clickToKey
    KeyCode key;  // what it stands for, KEY_NONE when it did its work itself
};

Click readClick(const ClickToKey& clickToKey) {
    const uint32_t now = platHundredths();
    if (now <= tui_state.next_mouse_time) return {false, KEY_NONE};
    int x = 0, y = 0;
    if (mouseRead(&x, &y) != MOUSE_LEFT_ONLY) return {false, KEY_NONE};
    mouseHide();
    tui_state.next_mouse_time = now + MOUSE_REPEAT_HUNDREDTHS;
    return {true, clickToKey(y / MOUSE_PIXELS_PER_CELL, x / MOUSE_PIXELS_PER_CELL)};
}

// When a pass that found nothing must look at the mouse again although
// nothing comes in: once the pause after a click is over, so that a held
// button repeats. A press, like a key, comes in as input and wakes the loop.
WakeTime nextMouseCheck() {
    if (tui_state.mouse == 0 || platHundredths() > tui_state.next_mouse_time) return WakeTime::never();
    return WakeTime::atHundredths(tui_state.next_mouse_time + 1);
}

}  // namespace

KeyCode nextKeyOrClick(const ClickToKey& clickToKey) {
    for (;;) {
        // The pointer shows in the frame presented while this loop waits,
        // so clicks made now are this loop's; anything that runs after a
        // key or a click has it hidden, and clicks made then go to no one.
        if (tui_state.mouse != 0) mouseShow();
        const KeyCode key = pollKey();
        if (key != KEY_NONE) {
            if (tui_state.mouse != 0) mouseHide();
            return key;
        }
        if (tui_state.mouse != 0) {
            const Click click = readClick(clickToKey);
            if (click.key != KEY_NONE) return click.key;
            if (click.taken) continue;  // it did its work: show the pointer again first
        }
        waitForInput(nextMouseCheck());
    }
}
