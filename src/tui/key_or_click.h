// The wait of the editor's two polling loops, the command loop and the
// calculator: the next key, or, while the mouse is in use and no key is
// waiting, a left click turned into the key it stands for.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/key_codes.h"

// Hundredths of a second between two accepted mouse clicks, so that a held
// button repeats about five times a second.
constexpr uint32_t MOUSE_REPEAT_HUNDREDTHS = 20;

// What a click on a screen cell (row, col) stands for: a key, or KEY_NONE
// for a click that did its work itself or hit nothing.
using ClickToKey = std::function<KeyCode(int row, int col)>;

// Polls until a key comes, or a click that clickToKey turns into a key,
// sleeping between passes until input or the next click is due. The pointer
// shows while the loop waits and hides when a key or an accepted click
// arrives. The click throttle is shared by both loops.
KeyCode nextKeyOrClick(const ClickToKey& clickToKey);
