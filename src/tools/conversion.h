// The base conversion window: one byte value typed in decimal, hexadecimal,
// octal or binary, or as a character, shown in all four bases and as its
// character.
#pragma once

#include <cstdint>

// The byte a typed text stands for: a single character gives its own code;
// otherwise a leading d, x, o or b (either case) gives the base of the rest,
// which is reduced to its low 8 bits. Anything else gives 0.
uint8_t conversionValue(const char* text);

// The / command: converts values until Esc.
void conversionWindow();
