#include "colours/colour_dialog.h"

// Not built yet: the dialog changes nothing.
void colourDialog(uint8_t*) {}
