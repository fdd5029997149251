#include "tools/calculator.h"

// Not built yet: the command does nothing.
void calculator() {}
