// The wait of the loops that take the mouse, the command loop and the
// calculator: the next key, or, while the mouse is in use and no key is
// waiting, a left click.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/key_codes.h"

// Hundredths of a second between two accepted mouse clicks, so that a held
// button repeats about five times a second.
constexpr uint32_t MOUSE_REPEAT_HUNDREDTHS = 20;

// What a loop waiting for keys and clicks got: a key, or a left click on a
// screen cell. The click is only read here; what it does is the caller's,
// outside the wait.
struct KeyOrClick {
    KeyCode key;  // KEY_NONE for a click
    int row;      // the clicked cell, for a click
    int col;
};

// Polls until a key comes, or, while the mouse is in use, a left click,
// sleeping between passes until input or the next click is due. The pointer
// shows while the loop waits and hides when a key or a click arrives, so
// that whatever the caller then runs sees clicks as nobody's. The click
// throttle is shared by every loop.
KeyOrClick nextKeyOrClick();

// What a click on a screen cell (row, col) stands for: a key, or KEY_NONE
// for a click that did its work itself or hit nothing.
using ClickToKey = std::function<KeyCode(int row, int col)>;

// nextKeyOrClick until a key comes or a click that clickToKey turns into one.
KeyCode nextKeyOrClick(const ClickToKey& clickToKey);
