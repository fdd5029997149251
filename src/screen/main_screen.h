// The fixed picture of the editor's main screen: the grid frame with its
// labels, the command words, the status labels, the option boxes and the
// title line.
#pragma once

#include "version.h"  // PROGRAM_TITLE

// Screen places of the option marks.
constexpr int CHECK_MARK_COL = 54;
constexpr int RADIO_MARK_COL = 69;
constexpr int ROW_PRINTONLY = 19;
constexpr int ROW_AUTOSAVE = 20;
constexpr int ROW_QUIET = 21;
constexpr int ROW_CONFIRM = 22;
constexpr int ROW_ASCII = 19;
constexpr int ROW_HEX = 20;
constexpr int ROW_VIEW = 21;
constexpr unsigned char CHECK_MARK = 0xFB;
constexpr unsigned char RADIO_MARK = 0xFE;

void drawMainScreen();
