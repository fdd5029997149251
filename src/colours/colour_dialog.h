#pragma once

#include <cstdint>

// Let the user choose the seven colours in place.
void colourDialog(uint8_t* colours);
