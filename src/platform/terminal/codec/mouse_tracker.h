// The mouse as the program polls it: which buttons are down and where the
// pointer is, built from the terminal's press, release and motion reports.
#pragma once

#include <cstdint>

#include "platform/terminal/codec/input_decoder.h"

// Pointer positions are in virtual pixels, this many per text cell.
constexpr int MOUSE_UNITS_PER_CELL = 8;

class MouseTracker {
public:
    // taken: the program is waiting for clicks (its pointer shows). A press
    // that is not taken reads as up until its button is released.
    void apply(const MouseReport& report, bool taken = true);

    // The buttons down now (and the clicks not yet read) belong to a loop
    // that no longer waits for clicks: they read as up until released.
    void ignoreHeld();

    // The button state (bit 0 left, bit 1 right, bit 2 middle) and the
    // position in virtual pixels. A button stays down from its press to its
    // release; a press whose release came before this read still reads as
    // down once, so a quick click between two reads is not lost.
    uint16_t read(int* x, int* y);

    void reset() { *this = MouseTracker(); }

private:
    uint16_t held_ = 0;
    uint16_t pressed_since_read_ = 0;
    uint16_t ignored_ = 0;  // down, but pressed for no one: up until released
    int row_ = 0, col_ = 0;
};
