#include "tui/message_box.h"
// Placeholder until the message box is written.
Window* msgWind = nullptr;
void showMsg(int, int, const char*, const char*) {}
