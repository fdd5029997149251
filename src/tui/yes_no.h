// The centred yes/no question: 1 for yes, 0 for no.
#pragma once

#include <cstdint>

int16_t askYesNo(const char* prompt);
