// Cursor movement over the 16 x 16 grid and typing into the byte under it.
#pragma once

#include "platform/key_codes.h"

void cursorUp();
void cursorDown();
void cursorLeft();
void cursorRight();
void cursorHome();
void cursorEnd();
void typeKey(KeyCode key);
