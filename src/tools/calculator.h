// The integer calculator: unsigned 32-bit values shown in one of four bases,
// operators applied strictly left to right as on a pocket calculator, keys
// typed or clicked on a drawn keypad.
//
// A feature folder (src/tools/): the calculator, the base converter, the
// ASCII chart and the data inspector. It sits on the screen, the model, the
// UI library and the platform, includes no other feature, and is run by the
// commands.
#pragma once

#include <cstdint>

#include "platform/key_codes.h"
#include "tui/window.h"

// One display base and where the right-hand panel names it.
struct CalcBase {
    int radix;
    KeyCode key;        // the Alt key that selects it
    int label_row;      // window row of its label in the panel
    const char* label;  // 14 characters between the panel's bars
};

constexpr int CALC_BASE_COUNT = 4;
extern const CalcBase CALC_BASES[CALC_BASE_COUNT];  // hex, dec, oct, bin
constexpr int CALC_HEX = 0;  // the base the calculator starts in

// The operator characters; '=' only takes the second operand.
constexpr const char CALC_OPERATORS[] = "=+-*/%&^|<>";

// The result of a op b in unsigned 32-bit arithmetic (low 32 bits kept).
// Division and remainder by zero give FFFFFFFFh; the shifts use the low 16
// bits of b as the count, and 32 or more shifts everything out.
uint32_t calcApply(uint32_t a, char op, uint32_t b);

// Writes value in the base, right-aligned, into the calculator's display line.
void calcShow(Window* W, uint32_t value, const CalcBase& base);

// The Alt-Z command: runs the calculator until it is closed.
void calculator();
