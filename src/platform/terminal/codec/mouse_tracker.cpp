/*
 * Folds mouse reports into a state to poll: apply moves the position and updates the button masks,
 * and read joins the buttons still down with the presses gathered since the last read.
 */
#include "platform/terminal/codec/mouse_tracker.h"

void MouseTracker::apply(const MouseReport& report, bool taken) {
    row_ = report.row;
    col_ = report.col;
    switch (report.action) {
    case MouseReport::PRESS:
        if (!taken) {
            ignored_ |= report.button;
            break;
        }
        held_ |= report.button;
        pressed_since_read_ |= report.button;
        break;
    case MouseReport::RELEASE: {
        // The older encoding does not say which button came up: all did.
        const uint16_t up = report.button == 0 ? uint16_t{0xFFFF} : report.button;
        // With left and right down (3), releasing left (1) leaves 2; pressed_since_read_ keeps its
        // bit so that read can still report the click.
        held_ = static_cast<uint16_t>(held_ & ~up);
        ignored_ = static_cast<uint16_t>(ignored_ & ~up);
        break;
    }
    case MouseReport::MOTION:
        break;
    }
}

void MouseTracker::ignoreHeld() {
    ignored_ |= held_;
    held_ = 0;
    // Without this, the next read would still report a press made before the call.
    pressed_since_read_ = 0;
}

uint16_t MouseTracker::read(int* x, int* y) {
    *x = col_ * MOUSE_UNITS_PER_CELL;
    *y = row_ * MOUSE_UNITS_PER_CELL;
    uint16_t state = held_ | pressed_since_read_;
    // Cleared only after state is taken: a left click finished between reads gives 1 now and 0
    // next time.
    pressed_since_read_ = 0;
    return state;
}
