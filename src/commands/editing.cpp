#include "commands/editing.h"
// Placeholder until cursor movement and typing are written.
void cursorUp() {}
void cursorDown() {}
void cursorLeft() {}
void cursorRight() {}
void cursorHome() {}
void cursorEnd() {}
void typeKey(KeyCode) {}
