#include "tools/conversion.h"

// Not built yet: the command does nothing.
void conversionWindow() {}
