// The colour configuration dialog: the user picks the foreground and the
// background of each of the seven colours from a palette of the sixteen
// text-mode colours, and sees each colour at once in a demonstration window.
//
// A feature folder (src/colours/): it sits on the model, the UI library and
// the platform, includes no other feature, and is run by the commands.
#pragma once

#include <cstdint>

// Edits the seven colour bytes at colours in place, in ColourSet order; every
// change is stored as soon as it is made and kept when the dialog ends (Esc
// or Enter). Reads the keyboard only.
void colourDialog(uint8_t* colours);
