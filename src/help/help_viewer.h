// The help viewer: a list of topics on the left and the page of the
// highlighted topic on the right, browsed with the cursor keys.
//
// A feature folder (src/help/): the viewer and its pages. It sits on the
// model, the UI library and the platform, includes no other feature, and is
// run by the commands.
#pragma once

#include "tui/window.h"

// Runs the help until Esc or Enter; reads the keyboard only. Every run starts
// at the first topic with the list at its top.
void helpViewer();

// Clears the page window W and writes the page of topic (0 to 26) into it.
void showHelpPage(Window* W, int topic);
