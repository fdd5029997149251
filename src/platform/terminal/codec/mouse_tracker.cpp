#include "platform/terminal/codec/mouse_tracker.h"

void MouseTracker::apply(const MouseReport& report) {
    row_ = report.row;
    col_ = report.col;
    switch (report.action) {
    case MouseReport::PRESS:
        held_ |= report.button;
        pressed_since_read_ |= report.button;
        break;
    case MouseReport::RELEASE:
        // The older encoding does not say which button came up: all did.
        held_ = report.button == 0 ? 0 : static_cast<uint16_t>(held_ & ~report.button);
        break;
    case MouseReport::MOTION:
        break;
    }
}

uint16_t MouseTracker::read(int* x, int* y) {
    *x = col_ * MOUSE_UNITS_PER_CELL;
    *y = row_ * MOUSE_UNITS_PER_CELL;
    uint16_t state = held_ | pressed_since_read_;
    pressed_since_read_ = 0;
    return state;
}
