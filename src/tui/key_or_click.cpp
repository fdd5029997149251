#include "tui/key_or_click.h"

#include "platform/platform.h"
#include "tui/keyboard.h"
#include "tui/tui_state.h"

namespace {

// A left click, read at most once every MOUSE_REPEAT_HUNDREDTHS: true, with
// the cell in *row and *col, when one came.
bool readClick(int* row, int* col) {
    const uint32_t now = platHundredths();
    if (now <= tui_state.next_mouse_time) return false;
    int x = 0, y = 0;
    if (mouseRead(&x, &y) != MOUSE_LEFT_ONLY) return false;
    tui_state.next_mouse_time = now + MOUSE_REPEAT_HUNDREDTHS;
    *row = y / MOUSE_PIXELS_PER_CELL;
    *col = x / MOUSE_PIXELS_PER_CELL;
    return true;
}

// When a pass that found nothing must look at the mouse again although
// nothing comes in: once the pause after a click is over, so that a held
// button repeats. A press, like a key, comes in as input and wakes the loop.
WakeTime nextMouseCheck() {
    if (tui_state.mouse == 0 || platHundredths() > tui_state.next_mouse_time) return WakeTime::never();
    return WakeTime::atHundredths(tui_state.next_mouse_time + 1);
}

}  // namespace

KeyOrClick nextKeyOrClick() {
    for (;;) {
        // The pointer shows in the frame presented while this loop waits,
        // so clicks made now are this loop's; anything that runs after a
        // key or a click has it hidden, and clicks made then go to no one.
        const bool mouse = tui_state.mouse != 0;
        if (mouse) mouseShow();
        KeyOrClick input{pollKey(), 0, 0};
        if (input.key != KEY_NONE || (mouse && readClick(&input.row, &input.col))) {
            if (mouse) mouseHide();
            return input;
        }
        waitForInput(nextMouseCheck());
    }
}

KeyCode nextKeyOrClick(const ClickToKey& clickToKey) {
    for (;;) {
        const KeyOrClick input = nextKeyOrClick();
        if (input.key != KEY_NONE) return input.key;
        if (const KeyCode key = clickToKey(input.row, input.col); key != KEY_NONE) return key;
    }
}
