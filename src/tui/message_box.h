// The message box: timed (shown, waited on and removed) or held (left on the
// screen until the close request, showMsg(0, 0, "", "")).
#pragma once

#include "tui/window.h"

extern Window* msgWind;

constexpr int MSG_TIMED = 0;
constexpr int MSG_HELD = 1;
constexpr int MSG_MAX_LINES = 5;

void showMsg(int hold, int seconds, const char* title, const char* text);
