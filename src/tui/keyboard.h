// Keyboard and mouse input, and the frame: key reads with and without
// waiting, the one wait every input loop goes through, the mouse driver's
// reset, pointer and query, and the sound hook.
//
// Each input loop draws, then presents the frame (the screen and the mouse
// state) and waits; nothing reaches the display from inside an input call.
// pollKey and waitForInput present first, so a loop built on them cannot
// leave a drawing unseen or the mouse in a stale state, whatever ended the
// wait before.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "platform/platform.h"

// Send what was drawn, and the mouse state, to the display now: for a
// caller that draws and then works for a while without reading keys (a
// held message during a long search).
void presentFrame();
// Present the frame, then sleep until input comes, the display needs
// drawing again or the wake time arrives: the one way the program waits.
void waitForInput(WakeTime wake);

// Present the frame; then the waiting key, or 0 when none is waiting.
KeyCode pollKey();
// The next key, waiting for one (the frame presented before each wait).
KeyCode waitKey();
// The next key's character byte (0 for keys without one), waiting.
// Pasted characters are passed over.
uint8_t waitChar();
// True when the key pollKey or waitKey returned last came from a paste
// (text pasted into the terminal, characters only), not from typing: false
// after a poll that found none.
bool keyWasPasted();
// The warning-sound hook: makes no sound. It counts its calls so that tests
// can tell where a warning sound belongs.
void beep();
uint32_t beepCount();

// Buttons of the mouse, or -1 when no mouse driver answers.
int16_t mouseReset();
// Stop using the mouse until the next reset; the terminal stops reporting it.
void mouseOff();
void mouseShow();
void mouseHide();
// Button state (bit 0 left, 1 right, 2 middle); the position in virtual
// pixels, 8 per text cell: column = x / 8, row = y / 8.
uint16_t mouseRead(int* x, int* y);

// Mouse button state of the left button alone: what callers treat as a click.
constexpr uint16_t MOUSE_LEFT_ONLY = 1;
constexpr int MOUSE_PIXELS_PER_CELL = 8;
