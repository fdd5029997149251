// The message box: timed or held. The close request for a held message is
// showMsg(MsgMode::TIMED, 0, "", "").
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tui/tui_state.h"
#include "tui/window.h"

// The one message window: the held message up now, nullptr when none.
inline Window*& msgWind = tui_state.message_window;

enum class MsgMode {
    TIMED,  // shown, waited on and removed
    HELD,   // left up while the caller works, until the close request
};

constexpr int MSG_MAX_LINES = 5;
// The box adds a border and a blank on each side of the text, and a border
// and a blank row above and below it.
constexpr int MSG_BOX_MARGIN = 4;
// The widest line that keeps the box on the 80-column screen; longer lines
// are cut to it.
constexpr int MSG_MAX_WIDTH = SCREEN_COLS - MSG_BOX_MARGIN;

// text holds the lines of the message, separated by semicolons.
void showMsg(MsgMode hold, int seconds, const char* title, const char* text);
// The same with the lines given one by one, for lines that may hold a
// semicolon of their own (a file name).
void showMsgLines(MsgMode hold, int seconds, const char* title,
                  const std::vector<std::string>& lines);
