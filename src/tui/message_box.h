// The message box: timed or held. The close request for a held message is
// showMsg(MsgMode::TIMED, 0, "", "").
#pragma once

#include "tui/window.h"

// The one message window: the held message up now, nullptr when none.
extern Window* msgWind;

enum class MsgMode {
    TIMED,  // shown, waited on and removed
    HELD,   // left up while the caller works, until the close request
};

constexpr int MSG_MAX_LINES = 5;

void showMsg(MsgMode hold, int seconds, const char* title, const char* text);
