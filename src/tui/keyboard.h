// Keyboard and mouse input: key reads with and without waiting, the mouse
// driver's reset, pointer and query, and the sound hook. No input state is
// kept here; every caller polls.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"

// The waiting key, or 0 when none is waiting. Never waits.
KeyCode pollKey();
// The next key, waiting for one.
KeyCode waitKey();
// The next key's character byte (0 for keys without one), waiting.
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
void mouseShow();
void mouseHide();
// Button state (bit 0 left, 1 right, 2 middle); the position in virtual
// pixels, 8 per text cell: column = x / 8, row = y / 8.
uint16_t mouseRead(int* x, int* y);

// Mouse button state of the left button alone: what callers treat as a click.
constexpr uint16_t MOUSE_LEFT_ONLY = 1;
constexpr int MOUSE_PIXELS_PER_CELL = 8;
