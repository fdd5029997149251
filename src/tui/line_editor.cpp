#include "tui/line_editor.h"
// Placeholder until the line editor is written.
KeyCode editLine(char*, int, int, int, int, Attr) { return KEY_ESC; }
KeyCode windEdit(Window*, char*, int, int, int, int, Attr) { return KEY_ESC; }
