// Cursor movement over the 16 x 16 grid and typing into the byte under it.
#pragma once

#include "platform/key_codes.h"

void cursorUp();
void cursorDown();
void cursorLeft();
void cursorRight();
void cursorHome();
void cursorEnd();
// Put the cursor on a grid position (a clicked byte).
void placeCursor(int row, int col);
// Type a key into the byte under the cursor as the edit block takes it:
// true when a byte was typed (and the cursor may have moved on).
bool typeKey(KeyCode key);
